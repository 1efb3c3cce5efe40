// The steps of a run: each gathers what the system knows, hands it to the
// rules, and stores their answer.
#include "app/run_steps.h"

#include "app/command_line.h"
#include "app/preview.h"
#include "app/usage.h"
#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "records/copy_loop.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "copyset/name_check.h"
#include "records/activity_log.h"
#include "core/shown_name.h"

namespace kepstamp::steps {
namespace {

// A console line that cannot be written does not stop the work: the console
// watch remembers it, and the run's end reports it.
void Show(Console& console, std::string_view text) {
  (void)console.WriteConsole(text);
}

// The failing points of what the rules and records answer, in one place.
Failure NameCheckFailure(int number) {
  if (number == kNoFailure) return Failure{};
  return Failure{number, number == kDeviceUnavailable ? kPointDriveCheck
                                                      : kPointNameCheck};
}

Failure CopyFailure(const CopiesMade& made, FailingPoint copy_point) {
  if (made.failure == kNoFailure) return Failure{};
  return Failure{made.failure,
                 made.failed_at_flush ? kPointDirectorySync : copy_point};
}

Failure RecordFailure(const RecordResult& recorded) {
  switch (recorded.step) {
    case RecordStep::kNone:
      break;
    case RecordStep::kClock:
      return Failure{recorded.failure, kPointLogClock};
    case RecordStep::kFindNames:
    case RecordStep::kLogOpen:
      return Failure{recorded.failure, kPointLogOpen};
    case RecordStep::kLogLock:
    case RecordStep::kLogWrite:
      return Failure{recorded.failure, kPointLogWrite};
    case RecordStep::kLogFlush:
    case RecordStep::kLogClose:
      return Failure{recorded.failure, kPointLogClose};
    case RecordStep::kMarker:
      return Failure{recorded.failure, kPointMarker};
    case RecordStep::kDirectorySync:
      return Failure{recorded.failure, kPointDirectorySync};
  }
  return Failure{};
}

// The bases whose copies may already be in the directory: today's, the
// caught-up period's, and the preview's copying day's.
std::vector<std::string> TargetBases(const RunState& state) {
  std::vector<std::string> bases = {state.target_base};
  if (state.catch_up_period)
    bases.push_back(state.catch_up_period->target_base);
  if (state.copying_day) bases.push_back(state.copying_day->target_base);
  return bases;
}

}  // namespace

bool ParseCommandLine(RunState& state, Process& process, Console& console) {
  state.command = ParseCommandText(NormalizeCommandText(process.CommandText()));
  for (const std::string& line : state.command.messages)
    Show(console, ShownName(line) + "\n");
  if (state.command.request == CommandRequest::kHelp) Show(console, kUsageText);
  if (state.command.request == CommandRequest::kVersion)
    Show(console, kVersionText);
  return state.command.stop;
}

Failure ReadTodaysDate(RunState& state, Clock& clock) {
  SystemResult read = clock.ReadClock(&state.today);
  if (!read.ok()) return Failure{read.failure, kPointClock};
  if (!InSupportedRange(state.today))
    return Failure{kIllegalFunctionCall, kPointClock};
  return Failure{};
}

void BuildTargetBases(RunState& state) {
  const std::string& search_name = state.command.search_name;
  const Period period = state.command.period;
  state.target_base = BuildTargetBase(search_name, period, state.today);
  if (state.command.catch_up) {
    if (std::optional<DateTime> end = PreviousPeriodEnd(period, state.today)) {
      CatchUpPeriod caught_up;
      caught_up.period_end = *end;
      caught_up.target_base = BuildTargetBase(search_name, period, *end);
      state.catch_up_period = caught_up;
    }
  }
  if (state.command.preview) {
    // Today, when it closes the period; the day found keeps today's time,
    // at which the run is expected on that day too.
    if (std::optional<DateTime> day = NextPeriodEnd(period, state.today))
      state.copying_day =
          CopyingDay{*day, BuildTargetBase(search_name, period, *day)};
  }
}

Failure PlaceCatchUpPeriod(RunState& state, Clock& clock) {
  if (!state.catch_up_period) return Failure{};
  CatchUpPeriod& period = *state.catch_up_period;
  // A day the time zone cannot place is a clock that cannot be read.
  SystemResult placed =
      clock.StartOfLocalDay(AddDays(period.period_end, 1), &period.closed_at);
  if (!placed.ok()) return Failure{placed.failure, kPointClock};
  return Failure{};
}

Failure BuildCopyPlan(RunState& state, Directory& directory) {
  const std::string& search_name = state.command.search_name;
  if (Failure name = NameCheckFailure(CheckSearchName(search_name)))
    return name;
  const std::vector<std::string> bases = TargetBases(state);
  SystemResult listed = directory.ListDirectory(
      [&search_name, &bases](std::string_view name) {
        return WantedInListing(name, search_name, bases);
      },
      &state.listing);
  if (!listed.ok()) return Failure{listed.failure, kPointDirectorySearch};
  state.copy_plan = PlanCopies(state.listing, search_name, state.target_base);
  return Failure{};
}

void DecidePeriodEnd(RunState& state) {
  state.copy_due = kepstamp::DecidePeriodEnd(state.command.period, state.today);
}

void PlanCatchUp(RunState& state, Directory& directory) {
  if (!state.catch_up_period) return;
  // The plan of a normal run of that period, from the run's one listing.
  const CopyPlan period_plan =
      PlanCopies(state.listing, state.command.search_name,
                 state.catch_up_period->target_base);
  std::vector<std::optional<std::int64_t>> modified;
  modified.reserve(period_plan.size());
  for (const PlannedMember& member : period_plan) {
    std::optional<std::int64_t> known;
    std::int64_t seconds = 0;
    // A time that cannot be read is not a failure of the run: the member
    // is then not known to be unchanged, and its catch-up copy is not made.
    // Only a member that plan copies, and whose copy is not there, needs it.
    if (member.decision == MemberDecision::kCopy && !member.target_exists &&
        directory.ModificationTime(member.source, &seconds).ok())
      known = seconds;
    modified.push_back(known);
  }
  state.catch_up_plan =
      kepstamp::PlanCatchUp(*state.catch_up_period, period_plan, modified);
}

void ShowPreview(const RunState& state, Console& console) {
  Show(console, FormatPreview(state));
}

CatchUpCopies MakeCatchUpCopies(const RunState& state, const System& system) {
  std::vector<CopyJob> jobs;
  if (state.catch_up_plan) {
    for (const CatchUpCopy& copy : state.catch_up_plan->copies) {
      // A refused copy is a failed one, named in its place among the others.
      if (copy.decision == CatchUpDecision::kMake)
        jobs.push_back({copy.source, copy.target, {}});
      else if (copy.decision == CatchUpDecision::kRefused)
        jobs.push_back(
            {copy.source, copy.target, DecisionReason(copy.refusal)});
    }
  }
  if (jobs.empty()) return CatchUpCopies{};
  CopyConditions conditions;
  conditions.replace_target = false;
  conditions.modified_before = state.catch_up_plan->period.closed_at;
  CopiesMade made = MakeCopies(system.copier, system.directory, system.console,
                               jobs, conditions);
  return CatchUpCopies{made.made, CopyFailure(made, kPointCatchUpCopy)};
}

Failure RunCopies(const RunState& state, const System& system) {
  std::vector<CopyJob> jobs;
  for (const PlannedMember& member : state.copy_plan) {
    if (Qualifies(member.decision))
      jobs.push_back({member.source, member.target,
                      IsRefused(member.decision)
                          ? DecisionReason(member.decision)
                          : std::string_view()});
  }
  return CopyFailure(MakeCopies(system.copier, system.directory, system.console,
                                jobs, CopyConditions{}),
                     kPointCopy);
}

Failure RecordRun(const RunState& state, const System& system,
                  const std::string& target_base) {
  return RecordFailure(
      kepstamp::WriteActivityLog(system.clock, system.directory, system.records,
                                 state.command.search_name, target_base));
}

Failure WriteActivityLog(const RunState& state, const System& system) {
  return RecordRun(state, system, state.target_base);
}

}  // namespace kepstamp::steps
