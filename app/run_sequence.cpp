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

// The normal end, unless a console line was lost on the way: a run whose
// output nobody could read ends through the failure report, even when that
// report cannot be shown either.
[[noreturn]] void FinishRun(ConsoleWatch& system) {
  if (int failure = system.console_failure())
    Fail(system, Failure{failure, kPointConsole});
  EndRun(system);
}

}  // namespace

void RunKepstamp(System& bare_system) {
  ConsoleWatch system(bare_system);
  SystemResult signals = system.IgnoreInterrupts();
  if (!signals.ok()) Fail(system, Failure{signals.failure, kPointSignals});
  RunState state;
  steps::LoadSpecialExtensionNames(state);
  if (steps::ParseCommandLine(state, system)) FinishRun(system);
  steps::ReadTodaysDate(state, system);
  steps::BuildTargetBase(state);
  if (state.command.catch_up) steps::FindCatchUpPeriod(state, system);
  steps::BuildCopyPlan(state, system);
  steps::DecidePeriodEnd(state);
  if (state.command.catch_up) steps::PlanCatchUp(state, system);
  if (state.command.preview) {
    steps::ShowPreview(state, system);
    FinishRun(system);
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
    steps::RunCopies(state, system);
    steps::WriteActivityLog(state, system);
  }
  if (catch_up_failure) Fail(system, catch_up_failure);
  FinishRun(system);
}

}  // namespace kepstamp
