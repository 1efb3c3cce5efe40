// The kepstamp program: keeps period-end copies of a set of data files.
#include "app/failure_report.h"
#include "app/run_sequence.h"
#include "app/runtime_failures.h"
#include "platform/make_system.h"

int main(int argc, char** argv) {
  std::unique_ptr<kepstamp::System> system = kepstamp::MakeSystem(argc, argv);
  // A run that must not start ends at once as a failure, having touched
  // nothing.
  if (!system) return kepstamp::kExitFailure;
  kepstamp::RouteRuntimeFailuresTo(system.get());
  const int exit_code = kepstamp::RunKepstamp(*system);
  kepstamp::RouteRuntimeFailuresTo(nullptr);  // the system goes with main
  return exit_code;
}
