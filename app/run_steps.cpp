// The steps of a run: each gathers what the system knows, hands it to the
// rules, and stores their answer.
#include "app/run_steps.h"

#include <map>

#include "app/command_line.h"
#include "app/files_touched.h"
#include "app/preview.h"
#include "app/preview_problems.h"
#include "app/preview_warnings.h"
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

// What failed in one kind of copy: the copy as a whole, or the part of it
// that the copier names, so that the line tells the member from the
// directory.
struct CopyFailures {
  Failed whole;
  Failed reading;
  Failed making;
};
constexpr CopyFailures kTodaysCopyFailed{Failed::kCopy, Failed::kCopyRead,
                                         Failed::kCopyMake};
constexpr CopyFailures kCatchUpCopyFailed{
    Failed::kCatchUpCopy, Failed::kCatchUpRead, Failed::kCatchUpMake};

Failure CopyFailure(const CopiesMade& made, const CopyFailures& copy) {
  if (made.failure == kNoFailure) return Failure{};
  if (made.failed_at_flush) {
    return FailureOf(FailedWith(made.failure, made.failure_reason),
                     Failed::kDirectoryFlush);
  }
  Failed what = copy.whole;
  if (made.failed_step == CopyStep::kReadMember) what = copy.reading;
  if (made.failed_step == CopyStep::kMakeCopy) what = copy.making;
  Failure failure = FailureOf(FailedWith(made.failure, made.failure_reason),
                              what, made.failed_source);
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

// Records a copying run under a target base.
Failure RecordRun(const RunState& state, const System& system,
                  const std::string& target_base) {
  return RecordFailure(
      WriteActivityLog(system.clock, system.directory, system.records,
                       state.command.search_name, target_base));
}

// The plan of each caught-up period: a normal run's plan of that period,
// from the run's one listing, and the catch-up's own decisions on top.
std::vector<CatchUpPlan> PlanEachPeriod(
    const RunState& state, const std::vector<CatchUpPeriod>& periods,
    Directory& directory) {
  // Each member's time is read once, for all the periods. By name in a
  // tree, not a hash: the names are whoever may write the directory's.
  std::map<std::string, std::optional<std::int64_t>> times;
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
  std::vector<CatchUpPlan> plans;
  for (const CatchUpPeriod& period : periods) {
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
    plans.push_back(PlanCatchUp(period, period_plan, modified));
  }
  return plans;
}

// Looks at one file as the run would use it, without writing.
LookedAt LookAt(const TouchedFile& file, Directory& directory) {
  LookedAt at{file, Succeeded(), {}};
  FileUse use = FileUse::kRead;
  switch (file.touch) {
    case Touch::kRefused:  // the plan refuses it: nothing to look at
      return at;
    case Touch::kRead:
      use = FileUse::kRead;
      break;
    case Touch::kReplace:
      use = FileUse::kReplace;
      break;
    case Touch::kCreate:
      use = FileUse::kCreate;
      break;
    case Touch::kReadWrite:
      use = FileUse::kReadWrite;
      break;
    case Touch::kWrite:
      use = FileUse::kWrite;
      break;
  }
  at.looked = directory.ProbeFile(file.name, use, &at.probe);
  return at;
}

}  // namespace

bool ReadCommandLine(RunState& state, Process& process, Console& console) {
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

void ChooseCopyingDay(RunState& state) {
  const Period period = state.command.period;
  state.copy_due = DecidePeriodEnd(period, state.today);
  std::optional<DateTime> day;
  if (state.copy_due) {
    day = state.today;
  } else if (state.command.preview) {
    // The day found keeps today's time, at which the run is expected on
    // that day too.
    day = NextPeriodEnd(period, state.today);
  }
  if (day)
    state.copying_day = CopyingDay{
        *day, BuildTargetBase(state.command.search_name, period, *day)};
}

Failure SearchDirectory(RunState& state, Directory& directory) {
  const std::string& search_name = state.command.search_name;
  if (Failure name = NameFailure(search_name)) return name;
  state.copy_names = TargetBaseForm(search_name, state.command.period);
  const TargetBaseForm& copies = state.copy_names;
  // The record files too: the catch-up reads the log, the preview looks at
  // both.
  SystemResult listed = directory.ListDirectory(
      [&search_name, &copies](std::string_view name) {
        return WantedInListing(name, search_name, copies) ||
               IsRecordFileName(name);
      },
      &state.listing);
  if (!listed.ok()) return FailureOf(listed, Failed::kListing);
  state.record_names = FindRecordNamesIn(state.listing);
  return Failure{};
}

void PlanCopyingDay(RunState& state) {
  // Most days copy nothing and show nothing: they need no plan.
  if (!state.copying_day && !state.command.preview) return;
  state.copy_plan =
      PlanCopies(state.listing, state.command.search_name,
                 state.copying_day ? state.copying_day->target_base : "");
}

Failure PrepareCatchUp(RunState& state, const System& system) {
  const std::string& search_name = state.command.search_name;
  const Period period = state.command.period;
  if (!state.command.catch_up || period == Period::kNone) return Failure{};
  state.last_run = ReadLastRun(state.record_names, system.records, search_name,
                               state.copy_names, state.today);
  std::vector<CatchUpPeriod> periods;
  for (MissedPeriodEnd& end :
       MissedPeriodEnds(search_name, period, state.today, state.last_run)) {
    // A missed end whose copies take today's names (the weekly name
    // repeats) would be replaced by today's copies: a normal run on both
    // days would have left today's.
    if (state.copy_due &&
        SameDosName(end.target_base, state.copying_day->target_base))
      continue;
    CatchUpPeriod caught_up;
    caught_up.period_end = end.date;
    caught_up.target_base = std::move(end.target_base);
    // A day the time zone cannot place is a clock that cannot be read.
    SystemResult placed = system.clock.StartOfLocalDay(AddDays(end.date, 1),
                                                       &caught_up.closed_at);
    if (!placed.ok()) {
      Failure failure = FailureOf(placed, Failed::kLocalDay);
      failure.clock = end.date;
      return failure;
    }
    periods.push_back(std::move(caught_up));
  }
  // Most days a /C run missed nothing.
  if (!periods.empty())
    state.catch_up_plans = PlanEachPeriod(state, periods, system.directory);
  return Failure{};
}

void LookForProblems(RunState& state, Directory& directory) {
  const FilesTouched touched = FilesTheRunTouches(state);
  auto add = [&state](std::string problem) {
    if (!problem.empty()) state.problems.push_back(std::move(problem));
  };
  if (touched.creates_files) {
    SystemResult may_write = directory.MayWriteDirectory();
    if (!may_write.ok())
      add(DirectoryProblem(may_write, state.directory_path.Get(directory)));
  }
  std::vector<LookedAt> looks;
  looks.reserve(touched.files.size());
  for (const TouchedFile& file : touched.files)
    looks.push_back(LookAt(file, directory));
  for (std::string& problem :
       FileProblems(looks, touched.records_after_todays_copies))
    add(std::move(problem));
}

void LookForWarnings(RunState& state, Directory& directory) {
  auto add = [&state](std::string warning) {
    if (!warning.empty()) state.warnings.push_back(std::move(warning));
  };
  // Only a copying day writes a line for a set with nothing to copy.
  if (state.copying_day && HasNothingToCopy(state.copy_plan))
    add(NothingToCopy(state.command.search_name, state.copy_plan,
                      state.directory_path.Get(directory)));
}

void ShowPreview(const RunState& state, Console& console) {
  Show(console, FormatPreview(state) + FormatProblems(state.problems) +
                    FormatWarnings(state.warnings));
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
    if (Failure failure = CopyFailure(made, kCatchUpCopyFailed)) return failure;
    if (made.made == 0) continue;
    if (Failure failure = RecordRun(state, system, plan.period.target_base))
      return failure;
  }
  return Failure{};
}

void WarnOfNothingToCopy(RunState& state, const System& system) {
  if (!HasNothingToCopy(state.copy_plan)) return;
  // A warning that cannot be written changes nothing of the run.
  (void)system.console.WriteDiagnostic(
      NothingToCopyWarning(state.command.search_name, state.copy_plan,
                           state.directory_path.Get(system.directory)));
}

Failure CopyTodaysMembers(const RunState& state, const System& system) {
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
                     kTodaysCopyFailed);
}

Failure RecordTodaysRun(const RunState& state, const System& system) {
  return RecordRun(state, system, state.copying_day->target_base);
}

}  // namespace kepstamp::steps
