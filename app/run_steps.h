// The steps of a run, each over the run state. A step that meets a failure
// ends the process through the failure report.
#ifndef KEPSTAMP_APP_RUN_STEPS_H_
#define KEPSTAMP_APP_RUN_STEPS_H_

#include "app/run_state.h"
#include "platform/system.h"

namespace kepstamp::steps {

void LoadSpecialExtensionNames(RunState& state);
// Answers the stop indicator: true after help, version or a rejection.
bool ParseCommandLine(RunState& state, System& system);
void BuildTargetBase(RunState& state, System& system);
void BuildCopyPlan(RunState& state, System& system);
void DecidePeriodEnd(RunState& state);
void PlanCatchUp(RunState& state, System& system);
// Prints what the run would do; writes nothing.
void ShowPreview(RunState& state, System& system);
// Makes the catch-up copies; a failure is kept for the end of the run, so
// that the normal copies of today are still made.
void MakeCatchUpCopies(RunState& state, System& system);
void ReportCatchUpFailure(RunState& state, System& system);
void RunCopies(RunState& state, System& system);
void WriteActivityLog(RunState& state, System& system);

}  // namespace kepstamp::steps

#endif  // KEPSTAMP_APP_RUN_STEPS_H_
