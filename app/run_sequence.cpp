// One run of the program.
//
// The name and the plan are built before, and independently of, the
// decision: the directory is searched on every run that passed the command
// line, so a bad name is reported on every day, not only on period ends.
#include "app/run_sequence.h"

#include "app/failure_report.h"
#include "app/run_state.h"
#include "app/run_steps.h"

namespace kepstamp {

void RunKepstamp(System& system) {
  system.IgnoreInterrupts();
  RunState state;
  steps::LoadSpecialExtensionNames(state);
  if (steps::ParseCommandLine(state, system)) EndRun(system);
  steps::BuildTargetBase(state, system);
  steps::BuildCopyPlan(state, system);
  steps::DecidePeriodEnd(state);
  if (state.copy_due) {
    steps::RunCopies(state, system);
    steps::WriteActivityLog(state, system);
  }
  EndRun(system);
}

}  // namespace kepstamp
