// The steps of a run, each over the run state. A step that meets a failure
// ends the process through the failure report, except where it says that
// it answers the failure instead.
#ifndef KEPSTAMP_APP_RUN_STEPS_H_
#define KEPSTAMP_APP_RUN_STEPS_H_

#include "app/failing_points.h"
#include "app/run_state.h"
#include "platform/system.h"

namespace kepstamp::steps {

void LoadSpecialExtensionNames(RunState& state);
// Answers true when the run ends here: after help, version or a rejection.
bool ParseCommandLine(RunState& state, System& system);
// The first reading of the clock; the name and the decision both use it.
void ReadTodaysDate(RunState& state, System& system);
void BuildTargetBase(RunState& state);
// With /C: which period end is caught up, and when it closed.
void FindCatchUpPeriod(RunState& state, System& system);
// Checks the name, lists the directory once and plans the copies.
void BuildCopyPlan(RunState& state, System& system);
void DecidePeriodEnd(RunState& state);
// Reads when each member last changed and decides each catch-up copy.
void PlanCatchUp(RunState& state, System& system);
// Prints what the run would do; writes nothing.
void ShowPreview(const RunState& state, System& system);
// What the catch-up copies came to: how many were made, and the failure to
// report once today's copies are made.
struct CatchUpCopies {
  int made = 0;
  Failure failure;
};
// Answers instead of failing, so that the normal copies of today are still
// made after a failed catch-up.
CatchUpCopies MakeCatchUpCopies(const RunState& state, System& system);
void RunCopies(const RunState& state, System& system);
// Records a copying run under a target base; answers the failure.
Failure RecordRun(const RunState& state, System& system,
                  const std::string& target_base);
void WriteActivityLog(const RunState& state, System& system);

}  // namespace kepstamp::steps

#endif  // KEPSTAMP_APP_RUN_STEPS_H_
