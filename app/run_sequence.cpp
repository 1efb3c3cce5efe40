// One run of the program.
//
// The name and the plan are built before, and independently of, the
// decision: the directory is searched on every run that passed the command
// line, so a bad name is reported on every day, not only on period ends.
// The preview (/P) and the catch-up (/C) come after the decision; without
// them a run is the plain sequence. Warnings and the line that explains a
// failure go to standard error: the DOS output stays as it was.
#include "app/run_sequence.h"

#include "app/failure_report.h"
#include "app/run_state.h"
#include "app/run_steps.h"

namespace kepstamp {
namespace {

// The steps in their order, up to the first failure that ends the run;
// none when the run ends normally. *problems: a preview found some.
Failure RunSteps(const System& system, bool* problems) {
  SystemResult signals = system.process.IgnoreInterrupts();
  if (!signals.ok()) {
    Failure failure{signals.failure, Failed::kSignals};
    failure.reason = signals.reason;
    return failure;
  }
  RunState state;
  if (steps::ParseCommandLine(state, system.process, system.console))
    return Failure{};
  steps::WarnOfCommandLine(state, system.console);
  if (Failure failure = steps::ReadTodaysDate(state, system.clock))
    return failure;
  steps::BuildTargetBases(state);
  if (Failure failure = steps::BuildCopyPlan(state, system.directory))
    return failure;
  steps::DecidePeriodEnd(state);
  steps::FindLastRun(state, system.records);
  steps::FindMissedPeriodEnds(state);
  if (Failure failure = steps::PlaceCatchUpPeriods(state, system.clock))
    return failure;
  if (state.command.catch_up) steps::PlanCatchUp(state, system.directory);
  if (state.command.preview) {
    const std::vector<std::string> found =
        steps::FindProblems(state, system.directory);
    steps::ShowPreview(state, found, system.console);
    *problems = !found.empty();
    return Failure{};
  }
  // The missed period ends are caught up first, so that their lines come
  // before today's in the log; a failure is reported after today's copies.
  Failure catch_up_failure;
  if (state.command.catch_up)
    catch_up_failure = steps::CatchUpMissedPeriodEnds(state, system);
  if (state.copy_due) {
    steps::WarnOfNothingToCopy(state, system);
    if (Failure failure = steps::RunCopies(state, system)) return failure;
    if (Failure failure = steps::WriteActivityLog(state, system))
      return failure;
  }
  return catch_up_failure;
}

}  // namespace

int RunKepstamp(const System& system) {
  Console& console = system.console;
  bool problems = false;
  Failure failure = RunSteps(system, &problems);
  // A run whose output nobody could read ends through the failure report,
  // even when that report cannot be shown either.
  if (!failure && console.LostOutputFailure() != kNoFailure) {
    failure = Failure{console.LostOutputFailure(), Failed::kConsole};
    failure.reason = console.LostOutputReason();
  }
  if (failure) {
    std::string directory;
    // Without the path, the line names "the current directory".
    (void)system.directory.CurrentPath(&directory);
    return ReportFailure(console, failure, directory);
  }
  return problems ? kExitProblems : kExitNormal;
}

}  // namespace kepstamp
