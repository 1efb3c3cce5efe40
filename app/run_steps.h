// The steps of a run, each over the run state. A step that can meet a
// failure answers it, with its failing point; the run sequence ends the run
// with it. Each is named for what it does in the run, not for the rule it
// calls.
#ifndef KEPSTAMP_APP_RUN_STEPS_H_
#define KEPSTAMP_APP_RUN_STEPS_H_

#include "app/failing_points.h"
#include "app/run_state.h"
#include "platform/system.h"

namespace kepstamp::steps {

// Answers true when the run ends here: after help, version or a rejection.
bool ReadCommandLine(RunState& state, Process& process, Console& console);
// Warns on standard error of a command line that can never copy anything.
void WarnOfCommandLine(const RunState& state, Console& console);
// The first reading of the clock; the name and the decision both use it.
Failure ReadTodaysDate(RunState& state, Clock& clock);
// Whether today closes the period, and the copying day the run makes or the
// preview speaks of, with its target base.
void ChooseCopyingDay(RunState& state);
// Checks the name, then lists the directory once, for every plan, the
// log's history and the preview; a run that needs none of them reads the
// directory through and keeps nothing.
Failure SearchDirectory(RunState& state, Directory& directory);
// Plans the copying day's copies, once, for the copies and the preview.
void PlanCopyingDay(RunState& state);
// With /C or /P: the set's history in the log (a log that cannot be read
// is kept as the run's failure, and nothing is caught up); with /C, the
// period ends to catch up since the set's last copy, and when each closed
// in local time; with /P, the last one a catch-up would consider missed.
Failure PrepareCatchUp(RunState& state, const System& system);
// With /C: warns on standard error of a catch-up that reaches far back, or
// whose history has a newest line that records nothing.
void WarnOfCatchUp(const RunState& state, Console& console);
// On a copying day: warns on standard error of each member modified more
// than two hours after the run's time.
void WarnOfMembersModifiedLater(RunState& state, const System& system);
// With /P: what the set's owner should know though no run fails on it, as
// warnings, which the preview lists after its problems.
void LookForWarnings(RunState& state, Directory& directory);
// With /P: prints what the run would do, planning each caught-up period as
// it is shown, then looks, without writing, at each file the run would
// touch today or on the next copying day; with /K:n the old copies that day
// would remove; then prints the problems found and the warnings
// (LookForWarnings); writes nothing.
void ShowPreview(RunState& state, const System& system);
// Makes the copies of each period end to catch up, oldest first, planning
// each in its turn, and writes the log line of each whose copies are all
// there; stops after a period that failed and answers that failure. The
// run's first copy loop, here or today's, first tidies away what the copies
// of interrupted runs left behind, once a run.
Failure CatchUpPeriodEnds(RunState& state, const System& system);
// On a copying day: warns on standard error of a set with nothing to copy.
void WarnOfNothingToCopy(RunState& state, const System& system);
// On a copying day: today's copies (*made: how many were made), then their
// log line.
Failure CopyTodaysMembers(RunState& state, const System& system, int* made);
Failure RecordTodaysRun(RunState& state, const System& system);
// After the run's last line, when the run wrote one: the marker.
Failure RecreateMarker(RunState& state, const System& system);
// With /K:n, after a copying run that made a copy and has not failed: the
// set's old copies removed; one that cannot be is a warning.
void RemoveOldCopies(const RunState& state, const System& system);

}  // namespace kepstamp::steps

#endif  // KEPSTAMP_APP_RUN_STEPS_H_
