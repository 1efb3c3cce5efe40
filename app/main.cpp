// The kepstamp program: keeps period-end copies of a set of data files.
#include "app/failure_report.h"
#include "app/run_sequence.h"
#include "app/runtime_failures.h"
#include "platform/host_system.h"

int main(int argc, char** argv) {
  std::unique_ptr<kepstamp::HostSystem> host =
      kepstamp::HostSystem::Start(argc, argv);
  // A run that must not start ends at once as a failure, having touched
  // nothing.
  if (!host) return kepstamp::kExitFailure;
  const kepstamp::System system = host->system();
  kepstamp::RouteRuntimeFailuresTo(&system.console);
  const int exit_code = kepstamp::RunKepstamp(system);
  kepstamp::RouteRuntimeFailuresTo(nullptr);  // the system goes with main
  return exit_code;
}
