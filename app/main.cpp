// The kepstamp program: keeps period-end copies of a set of data files.
#include <new>
#include <stdexcept>

#include "app/failure_report.h"
#include "app/run_sequence.h"
#include "platform/posix_system.h"

int main(int argc, char** argv) {
  kepstamp::PosixSystem system(argc, argv);
  try {
    kepstamp::RunKepstamp(system);
  } catch (const std::bad_alloc&) {
    kepstamp::Fail(system, {kepstamp::kOutOfMemory, kepstamp::kPointMemory});
  } catch (const std::length_error&) {
    kepstamp::Fail(system,
                   {kepstamp::kOutOfStringSpace, kepstamp::kPointMemory});
  }
}
