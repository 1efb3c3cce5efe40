// The kepstamp program: keeps period-end copies of a set of data files.
#include "app/run_sequence.h"
#include "app/runtime_failures.h"
#include "platform/posix_system.h"

int main(int argc, char** argv) {
  kepstamp::PosixSystem system(argc, argv);
  kepstamp::RouteRuntimeFailuresTo(&system);
  kepstamp::RunKepstamp(system);
}
