// The steps of a run: each reads the run state, calls the rules and the
// system, and stores its own result.
#include "app/run_steps.h"

#include "app/command_line.h"
#include "app/failure_report.h"
#include "app/preview.h"
#include "app/usage.h"
#include "calendar/calendar_rules.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "copyset/shown_name.h"
#include "records/activity_log.h"
#include "records/catch_up_copies.h"
#include "records/run_copies.h"

namespace kepstamp::steps {
namespace {

void FailOn(System& system, const Failure& failure) {
  if (failure) Fail(system, failure);
}

}  // namespace

void LoadSpecialExtensionNames(RunState& state) {
  state.special_extensions = LoadSpecialExtensions(kSpecialExtensionData);
}

bool ParseCommandLine(RunState& state, System& system) {
  ParsedCommandLine parsed =
      ParseCommandText(NormalizeCommandText(system.CommandText()));
  for (const std::string& line : parsed.messages)
    system.WriteConsole(ShownName(line) + "\n");
  if (parsed.request == CommandRequest::kHelp) system.WriteConsole(kUsageText);
  if (parsed.request == CommandRequest::kVersion)
    system.WriteConsole(kVersionText);
  state.search_name = parsed.search_name;
  state.period_code = parsed.period_code;
  state.stop = parsed.stop;
  state.preview = parsed.preview;
  state.catch_up = parsed.catch_up;
  return state.stop;
}

void BuildTargetBase(RunState& state, System& system) {
  // The first reading of the run; the decision uses the same one, so that
  // name and decision always speak of the same day.
  state.today = system.ReadClock();
  if (!InSupportedRange(state.today))
    Fail(system, Failure{kIllegalFunctionCall, kPointClock});
  state.target_base = kepstamp::BuildTargetBase(state.search_name,
                                                state.period_code, state.today);
}

void BuildCopyPlan(RunState& state, System& system) {
  CopyPlanResult result = kepstamp::BuildCopyPlan(
      system, state.search_name, state.target_base, state.special_extensions);
  FailOn(system, result.failure);
  state.copy_plan = std::move(result.plan);
  state.members = std::move(result.members);
}

void DecidePeriodEnd(RunState& state) {
  state.copy_due = kepstamp::DecidePeriodEnd(state.period_code, state.today);
}

void PlanCatchUp(RunState& state, System& system) {
  state.catch_up_plan =
      kepstamp::PlanCatchUp(system, state.search_name, state.period_code,
                            state.today, state.copy_plan);
  if (state.catch_up_plan) FailOn(system, state.catch_up_plan->failure);
}

void ShowPreview(RunState& state, System& system) {
  PreviewFacts facts;
  facts.search_name = state.search_name;
  facts.period_code = state.period_code;
  facts.today = state.today;
  facts.copy_due = state.copy_due;
  facts.members = state.members;
  facts.special_extensions = state.special_extensions;
  facts.catch_up_asked = state.catch_up;
  facts.catch_up = state.catch_up_plan;
  system.WriteConsole(FormatPreview(facts));
}

void MakeCatchUpCopies(RunState& state, System& system) {
  if (!state.catch_up_plan) return;
  state.catch_up_failure = kepstamp::MakeCatchUpCopies(
      system, state.search_name, *state.catch_up_plan);
}

void ReportCatchUpFailure(RunState& state, System& system) {
  FailOn(system, state.catch_up_failure);
}

void RunCopies(RunState& state, System& system) {
  FailOn(system, kepstamp::RunCopies(system, state.copy_plan));
}

void WriteActivityLog(RunState& state, System& system) {
  FailOn(system, kepstamp::WriteActivityLog(system, state.search_name,
                                            state.target_base));
}

}  // namespace kepstamp::steps
