// The steps of a run: each gathers what the system knows, hands it to the
// rules, and stores their answer.
#include "app/run_steps.h"

#include <unordered_map>
#include <unordered_set>

#include "app/command_line.h"
#include "app/preview.h"
#include "app/preview_problems.h"
#include "app/usage.h"
#include "app/warnings.h"
#include "calendar/calendar_rules.h"
#include "calendar/missed_period_ends.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "copyset/name_check.h"
#include "core/dos_name.h"
#include "core/shown_name.h"
#include "records/activity_log.h"
#include "records/copy_loop.h"
#include "records/log_history.h"

namespace kepstamp::steps {
namespace {

// A console line that cannot be written does not stop the work: the console
// remembers it, and the run's end reports it.
void Show(Console& console, std::string_view text) {
  (void)console.WriteConsole(text);
}

// A failure with the system's words for it.
Failure FailureOf(const SystemResult& result, Failed what,
                  const std::string& name = {}) {
  Failure failure{result.failure, what};
  failure.name = name;
  failure.reason = result.reason;
  return failure;
}

Failure NameFailure(const std::string& search_name) {
  const NameCheck check = CheckName(search_name);
  const int number = NameCheckFailure(check);
  if (number == kNoFailure) return Failure{};
  Failure failure{number, check.fault == NameFault::kDriveLetter
                              ? Failed::kDriveLetter
                              : Failed::kSetName};
  failure.name = search_name;
  failure.reason = NameFaultWords(check);
  return failure;
}

Failure CopyFailure(const CopiesMade& made, Failed copy) {
  if (made.failure == kNoFailure) return Failure{};
  if (made.failed_at_flush) {
    return FailureOf(FailedWith(made.failure, made.failure_reason),
                     Failed::kDirectoryFlush);
  }
  Failure failure = FailureOf(FailedWith(made.failure, made.failure_reason),
                              copy, made.failed_source);
  failure.target = made.failed_target;
  return failure;
}

Failure RecordFailure(const RecordResult& recorded) {
  if (!recorded) return Failure{};
  Failure failure = FailureOf(FailedWith(recorded.failure, recorded.reason),
                              recorded.what, recorded.file);
  failure.clock = recorded.clock;
  return failure;
}

// The copies of one caught-up period: a refused copy is a failed one, named
// in its place among the others.
std::vector<CopyJob> CatchUpJobs(const CatchUpPlan& plan) {
  std::vector<CopyJob> jobs;
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kMake)
      jobs.push_back({copy.source, copy.target, {}});
    else if (copy.decision == CatchUpDecision::kRefused)
      jobs.push_back({copy.source, copy.target, DecisionReason(copy.refusal)});
  }
  return jobs;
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

void WarnOfCommandLine(const RunState& state, Console& console) {
  for (const std::string& warning : CommandLineWarnings(state.command)) {
    // A warning that cannot be written changes nothing of the run.
    (void)console.WriteDiagnostic(warning);
  }
}

Failure ReadTodaysDate(RunState& state, Clock& clock) {
  SystemResult read = clock.ReadClock(&state.today);
  if (!read.ok()) return FailureOf(read, Failed::kClock);
  if (!InSupportedRange(state.today)) {
    Failure failure{kIllegalFunctionCall, Failed::kClockRange};
    failure.clock = state.today;
    return failure;
  }
  return Failure{};
}

void BuildTargetBases(RunState& state) {
  const std::string& search_name = state.command.search_name;
  const Period period = state.command.period;
  state.target_base = BuildTargetBase(search_name, period, state.today);
  if (state.command.preview) {
    // Today, when it closes the period; the day found keeps today's time,
    // at which the run is expected on that day too.
    if (std::optional<DateTime> day = NextPeriodEnd(period, state.today))
      state.copying_day =
          CopyingDay{*day, BuildTargetBase(search_name, period, *day)};
  }
}

void FindLastRun(RunState& state, RecordFiles& records) {
  if (!state.command.catch_up || state.command.period == Period::kNone) return;
  state.last_run =
      ReadLastRun(FindRecordNamesIn(state.listing), records,
                  state.command.search_name, state.command.period, state.today);
}

void FindMissedPeriodEnds(RunState& state) {
  const std::string& search_name = state.command.search_name;
  const Period period = state.command.period;
  if (state.command.catch_up && period != Period::kNone) {
    // A missed end whose copies take today's names (the weekly name
    // repeats) would be replaced by today's copies: a normal run on both
    // days would have left today's.
    for (const DateTime& end :
         MissedPeriodEnds(period, state.today, state.last_run)) {
      CatchUpPeriod caught_up;
      caught_up.period_end = end;
      caught_up.target_base = BuildTargetBase(search_name, period, end);
      if (state.copy_due &&
          SameDosName(caught_up.target_base, state.target_base))
        continue;
      state.catch_up_periods.push_back(std::move(caught_up));
    }
  }
}

Failure PlaceCatchUpPeriods(RunState& state, Clock& clock) {
  for (CatchUpPeriod& period : state.catch_up_periods) {
    // A day the time zone cannot place is a clock that cannot be read.
    SystemResult placed =
        clock.StartOfLocalDay(AddDays(period.period_end, 1), &period.closed_at);
    if (!placed.ok()) {
      Failure failure = FailureOf(placed, Failed::kLocalDay);
      failure.clock = period.period_end;
      return failure;
    }
  }
  return Failure{};
}

Failure BuildCopyPlan(RunState& state, Directory& directory) {
  const std::string& search_name = state.command.search_name;
  if (Failure name = NameFailure(search_name)) return name;
  const TargetBaseForm copies(search_name, state.command.period);
  // The record files too: the catch-up reads the log, the preview looks at
  // both.
  SystemResult listed = directory.ListDirectory(
      [&search_name, &copies](std::string_view name) {
        return WantedInListing(name, search_name, copies) ||
               IsRecordFileName(name);
      },
      &state.listing);
  if (!listed.ok()) return FailureOf(listed, Failed::kListing);
  state.copy_plan = PlanCopies(state.listing, search_name, state.target_base);
  return Failure{};
}

void DecidePeriodEnd(RunState& state) {
  state.copy_due = kepstamp::DecidePeriodEnd(state.command.period, state.today);
}

void PlanCatchUp(RunState& state, Directory& directory) {
  // Most days a /C run missed nothing.
  if (state.catch_up_periods.empty()) return;
  // Each member's time is read once, for all the periods.
  std::unordered_map<std::string, std::optional<std::int64_t>> times;
  auto modified_time = [&](const std::string& source) {
    auto [known, added] = times.try_emplace(source);
    std::int64_t seconds = 0;
    // A time that cannot be read is not a failure of the run: the member
    // is then not known to be unchanged, and its catch-up copy is not made.
    if (added && directory.ModificationTime(source, &seconds).ok())
      known->second = seconds;
    return known->second;
  };
  const ListingByBase listing(state.listing, state.command.search_name);
  for (const CatchUpPeriod& period : state.catch_up_periods) {
    // The plan of a normal run of that period, from the run's one listing.
    const CopyPlan period_plan =
        PlanCopies(listing.ForBase(period.target_base),
                   state.command.search_name, period.target_base);
    std::vector<std::optional<std::int64_t>> modified;
    modified.reserve(period_plan.size());
    for (const PlannedMember& member : period_plan) {
      // Only a member that plan copies, and whose copy is not there,
      // needs it.
      const bool needed =
          member.decision == MemberDecision::kCopy && !member.target_exists;
      modified.push_back(needed ? modified_time(member.source) : std::nullopt);
    }
    state.catch_up_plans.push_back(
        kepstamp::PlanCatchUp(period, period_plan, modified));
  }
}

std::vector<std::string> FindProblems(const RunState& state,
                                      Directory& directory) {
  std::vector<std::string> problems;
  // With no day that closes the period, no run ever writes anything.
  if (!state.copying_day) return problems;
  auto add = [&problems](std::string problem) {
    if (!problem.empty()) problems.push_back(std::move(problem));
  };
  // The plan the preview shows, and the catch-up's.
  const CopyPlan plan = PlanCopies(state.listing, state.command.search_name,
                                   state.copying_day->target_base);
  const RecordNames records = FindRecordNamesIn(state.listing);

  bool creates_files = !records.log_exists || !records.marker_exists;
  for (const PlannedMember& member : plan)
    creates_files =
        creates_files || (member.decision == MemberDecision::kCopy &&
                          member.target != member.source);
  for (const CatchUpPlan& catch_up : state.catch_up_plans) {
    for (const CatchUpCopy& copy : catch_up.copies)
      creates_files = creates_files || copy.decision == CatchUpDecision::kMake;
  }
  if (creates_files) {
    SystemResult may_write = directory.MayWriteDirectory();
    if (!may_write.ok()) {
      std::string path;
      // Without the path, the line names "the current directory".
      (void)directory.CurrentPath(&path);
      add(DirectoryProblem(may_write, path));
    }
  }

  std::unordered_set<std::string> members_looked_at;
  auto look_at_member = [&](const std::string& name) {
    if (!members_looked_at.insert(name).second) return;
    FileProbe probe;
    SystemResult looked = directory.ProbeFile(name, FileUse::kRead, &probe);
    add(MemberProblem(name, looked, probe));
  };
  for (const PlannedMember& member : plan) {
    if (IsRefused(member.decision)) {
      add(RefusalProblem(member.source, member.target, member.decision));
      continue;
    }
    if (member.decision != MemberDecision::kCopy) continue;
    // Even a member that is its own copy is opened, to be known as such.
    look_at_member(member.source);
    if (member.target_exists && member.target != member.source) {
      FileProbe probe;
      SystemResult looked =
          directory.ProbeFile(member.target, FileUse::kNone, &probe);
      add(TargetProblem(member.target, looked, probe));
    }
  }
  for (const CatchUpPlan& catch_up : state.catch_up_plans) {
    for (const CatchUpCopy& copy : catch_up.copies) {
      if (copy.decision == CatchUpDecision::kRefused)
        add(RefusalProblem(copy.source, copy.target, copy.refusal));
      else if (copy.decision == CatchUpDecision::kMake)
        look_at_member(copy.source);
    }
  }

  auto look_at_record_file = [&](const std::string& name, bool exists) {
    if (!exists) return;
    FileProbe probe;
    SystemResult looked = directory.ProbeFile(name, FileUse::kWrite, &probe);
    add(RecordFileProblem(name, looked, probe));
  };
  look_at_record_file(records.log, records.log_exists);
  look_at_record_file(records.marker, records.marker_exists);
  return problems;
}

void ShowPreview(const RunState& state,
                 const std::vector<std::string>& problems, Console& console) {
  Show(console, FormatPreview(state) + FormatProblems(problems));
}

void WarnOfNothingToCopy(const RunState& state, const System& system) {
  if (!HasNothingToCopy(state.copy_plan)) return;
  std::string path;
  // Without the path, the warning names "the current directory".
  (void)system.directory.CurrentPath(&path);
  // A warning that cannot be written changes nothing of the run.
  (void)system.console.WriteDiagnostic(
      NothingToCopyWarning(state.command.search_name, state.copy_plan, path));
}

Failure CatchUpMissedPeriodEnds(const RunState& state, const System& system) {
  for (const CatchUpPlan& plan : state.catch_up_plans) {
    const std::vector<CopyJob> jobs = CatchUpJobs(plan);
    if (jobs.empty()) continue;
    CopyConditions conditions;
    conditions.replace_target = false;
    conditions.modified_before = plan.period.closed_at;
    const CopiesMade made = MakeCopies(system.copier, system.directory,
                                       system.console, jobs, conditions);
    // A period that failed gets no line, and the catch-up stops there: a
    // later period's line would tell that the set was copied since.
    if (Failure failure = CopyFailure(made, Failed::kCatchUpCopy))
      return failure;
    if (made.made == 0) continue;
    if (Failure failure = RecordRun(state, system, plan.period.target_base))
      return failure;
  }
  return Failure{};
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
                     Failed::kCopy);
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
