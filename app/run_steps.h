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
// With /C: the period ends missed since the set's last copy that the log
// tells, when each closed in local time, and, for a run that copies, the
// plan of each.
Failure PrepareCatchUp(RunState& state, const System& system);
// With /P: what the set's owner should know though no run fails on it, as
// warnings, which the preview lists after its problems.
void LookForWarnings(RunState& state, Directory& directory);
// With /P: prints what the run would do, each caught-up period as it is
// planned, looking without writing at each file the run would touch today
// or on the next copying day; then the problems found, which it keeps, and
// the warnings. Writes nothing.
void ShowPreview(RunState& state, const System& system);
// Makes the copies of each missed period end, oldest first, and writes the
// log line of each that got a copy; stops after a period that failed.
// Answers that failure, which the run holds, so that today's copies are
// still made after a failed catch-up and it is reported after them.
Failure CatchUpMissedPeriodEnds(const RunState& state, const System& system);
// On a copying day: warns on standard error of a set with nothing to copy.
void WarnOfNothingToCopy(RunState& state, const System& system);
// On a copying day: today's copies, then their log line and the marker.
Failure CopyTodaysMembers(const RunState& state, const System& system);
Failure RecordTodaysRun(const RunState& state, const System& system);

}  // namespace kepstamp::steps

#endif  // KEPSTAMP_APP_RUN_STEPS_H_
