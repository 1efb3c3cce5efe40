// One run of the program.
//
// The name is checked and the directory searched on every run that passed
// the command line, whatever the day, so a bad name is reported on every
// day, not only on period ends. Each fact is found once, kept in the run
// state and read by every step after it: the one listing, the copying
// day's one plan, the members' stamps. The catch-up (/C) and the preview
// (/P) are steps of their own; without them a run is the plain sequence.
// Warnings and the line that explains a failure go to standard error: the
// DOS output stays as it was.
#include "app/run_sequence.h"

#include "app/failure_report.h"
#include "app/run_state.h"
#include "app/run_steps.h"

namespace kepstamp {
namespace {

// The steps in their order, up to the first failure that ends the run;
// none when the run ends normally.
Failure RunSteps(RunState& state, const System& system) {
  SystemResult signals = system.process.IgnoreInterrupts();
  if (!signals.ok()) {
    Failure failure{signals.failure, Failed::kSignals};
    failure.reason = signals.reason;
    return failure;
  }
  if (steps::ReadCommandLine(state, system.process, system.console))
    return Failure{};
  steps::WarnOfCommandLine(state, system.console);
  if (Failure failure = steps::ReadTodaysDate(state, system.clock))
    return failure;
  steps::ChooseCopyingDay(state);
  if (Failure failure = steps::SearchDirectory(state, system.directory))
    return failure;
  steps::PlanCopyingDay(state);
  if (Failure failure = steps::PrepareCatchUp(state, system)) return failure;
  steps::WarnOfMembersModifiedLater(state, system);
  if (state.command.preview) {
    steps::ShowPreview(state, system);
    return Failure{};
  }
  steps::WarnOfCatchUp(state, system.console);
  // The first failure is the one reported. After it the run writes no
  // line: the next run with /C takes up where the log's history stops.
  // Today's copies are still made.
  Failure first = state.history_failure;
  // The missed period ends are caught up first, so that their lines come
  // before today's in the log.
  if (!first) first = steps::CatchUpPeriodEnds(state, system);
  int made = 0;  // today's copies
  if (state.copy_due) {
    steps::WarnOfNothingToCopy(state, system);
    Failure copies = steps::CopyTodaysMembers(state, system, &made);
    if (!first) first = copies;
    if (!first) first = steps::RecordTodaysRun(state, system);
  }
  // Once, after the last line, and only by a run that has not failed: it
  // records runs whose copies all succeeded.
  if (!first) first = steps::RecreateMarker(state, system);
  // Only a copying run that made today's copies and failed nowhere removes
  // old ones: a set whose members are gone keeps the copies it has.
  if (!first && made > 0) steps::RemoveOldCopies(state, system);
  return first;
}

}  // namespace

int RunKepstamp(const System& system) {
  Console& console = system.console;
  RunState state;
  Failure failure = RunSteps(state, system);
  // A run whose output nobody could read ends through the failure report,
  // even when that report cannot be shown either.
  if (!failure && console.LostOutputFailure() != kNoFailure) {
    failure = Failure{console.LostOutputFailure(), Failed::kConsole};
    failure.reason = console.LostOutputReason();
  }
  if (failure)
    return ReportFailure(console, failure,
                         state.directory_path.Get(system.directory));
  const bool listed = !state.problems.empty() || !state.warnings.empty();
  return listed ? kExitListed : kExitNormal;
}

}  // namespace kepstamp
