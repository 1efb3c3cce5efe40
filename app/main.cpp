// The kepstamp program: keeps period-end copies of a set of data files.
#include "app/run_sequence.h"
#include "app/runtime_failures.h"
#if defined(_WIN32)
#include "platform/win32_system.h"
#else
#include "platform/posix_system.h"
#endif

#if defined(_WIN32)
// The command line is read raw from the system, as the DOS command tail was.
int main() {
  kepstamp::Win32System system;
#else
int main(int argc, char** argv) {
  kepstamp::PosixSystem system(argc, argv);
#endif
  kepstamp::RouteRuntimeFailuresTo(&system);
  kepstamp::RunKepstamp(system);
}
