// The steps of a run, each over the run state. A step that can meet a
// failure answers it, with its failing point; the run sequence ends the run
// with it.
#ifndef KEPSTAMP_APP_RUN_STEPS_H_
#define KEPSTAMP_APP_RUN_STEPS_H_

#include <string>
#include <vector>

#include "app/failing_points.h"
#include "app/run_state.h"
#include "platform/system.h"

namespace kepstamp::steps {

// Answers true when the run ends here: after help, version or a rejection.
bool ParseCommandLine(RunState& state, Process& process, Console& console);
// Warns on standard error of a command line that can never copy anything.
void WarnOfCommandLine(const RunState& state, Console& console);
// The first reading of the clock; the name and the decision both use it.
Failure ReadTodaysDate(RunState& state, Clock& clock);
// The target bases known from the date: today's, and with /P the copying
// day's the preview speaks of.
void BuildTargetBases(RunState& state);
// With /C: when each missed period end closed, in local time.
Failure PlaceCatchUpPeriods(RunState& state, Clock& clock);
// Checks the name, lists the directory once and plans the copies.
Failure BuildCopyPlan(RunState& state, Directory& directory);
void DecidePeriodEnd(RunState& state);
// With /C: the date of the set's last copying run, from the log found in
// the listing.
void FindLastRun(RunState& state, RecordFiles& records);
// With /C: the missed period ends since then, each with its target base;
// none of today's name on a day that copies.
void FindMissedPeriodEnds(RunState& state);
// Reads when each member last changed and decides each catch-up copy of
// each missed period end.
void PlanCatchUp(RunState& state, Directory& directory);
// Looks, without writing, for what would make the run fail today or on
// the next copying day; answers the lines that name each problem.
std::vector<std::string> FindProblems(const RunState& state,
                                      Directory& directory);
// Prints what the run would do, then the problems found; writes nothing.
void ShowPreview(const RunState& state,
                 const std::vector<std::string>& problems, Console& console);
// On a copying day: warns on standard error of a set with nothing to copy.
void WarnOfNothingToCopy(const RunState& state, const System& system);
// Makes the copies of each missed period end, oldest first, and writes the
// log line of each that got a copy; stops after a period that failed.
// Answers that failure, which the run holds, so that today's copies are
// still made after a failed catch-up and it is reported after them.
Failure CatchUpMissedPeriodEnds(const RunState& state, const System& system);
Failure RunCopies(const RunState& state, const System& system);
// Records a copying run under a target base.
Failure RecordRun(const RunState& state, const System& system,
                  const std::string& target_base);
Failure WriteActivityLog(const RunState& state, const System& system);

}  // namespace kepstamp::steps

#endif  // KEPSTAMP_APP_RUN_STEPS_H_
