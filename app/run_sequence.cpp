// One run of the program.
//
// The name and the plan are built before, and independently of, the
// decision: the directory is searched on every run that passed the command
// line, so a bad name is reported on every day, not only on period ends.
// The preview (/P) and the catch-up (/C) come after the decision; without
// them a run is the plain sequence.
#include "app/run_sequence.h"

#include "app/console_watch.h"
#include "app/failure_report.h"
#include "app/run_state.h"
#include "app/run_steps.h"

namespace kepstamp {
namespace {

// The steps in their order, up to the first failure that ends the run;
// none when the run ends normally.
Failure RunSteps(const System& system) {
  SystemResult signals = system.process.IgnoreInterrupts();
  if (!signals.ok()) return Failure{signals.failure, kPointSignals};
  RunState state;
  if (steps::ParseCommandLine(state, system.process, system.console))
    return Failure{};
  if (Failure failure = steps::ReadTodaysDate(state, system.clock))
    return failure;
  steps::BuildTargetBases(state);
  if (Failure failure = steps::PlaceCatchUpPeriod(state, system.clock))
    return failure;
  if (Failure failure = steps::BuildCopyPlan(state, system.directory))
    return failure;
  steps::DecidePeriodEnd(state);
  if (state.command.catch_up) steps::PlanCatchUp(state, system.directory);
  if (state.command.preview) {
    steps::ShowPreview(state, system.console);
    return Failure{};
  }
  // A missed period end is caught up first, so that its line comes before
  // today's in the log; its failure is reported after today's copies.
  Failure catch_up_failure;
  if (state.command.catch_up) {
    steps::CatchUpCopies caught_up = steps::MakeCatchUpCopies(state, system);
    catch_up_failure = caught_up.failure;
    if (!catch_up_failure && caught_up.made > 0)
      catch_up_failure = steps::RecordRun(
          state, system, state.catch_up_plan->period.target_base);
  }
  if (state.copy_due) {
    if (Failure failure = steps::RunCopies(state, system)) return failure;
    if (Failure failure = steps::WriteActivityLog(state, system))
      return failure;
  }
  return catch_up_failure;
}

}  // namespace

int RunKepstamp(const System& machine) {
  // Every line of the run goes through the watch.
  ConsoleWatch console(machine.console);
  const System system{machine.process,   console,        machine.clock,
                      machine.directory, machine.copier, machine.records};
  Failure failure = RunSteps(system);
  // A run whose output nobody could read ends through the failure report,
  // even when that report cannot be shown either.
  if (!failure && console.console_failure() != kNoFailure)
    failure = Failure{console.console_failure(), kPointConsole};
  if (failure) return ReportFailure(console, failure);
  return kExitNormal;
}

}  // namespace kepstamp
