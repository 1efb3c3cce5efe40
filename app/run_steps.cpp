// The steps of a run: each gathers what the system knows, hands it to the
// rules, and stores their answer.
#include "app/run_steps.h"

#include <map>

#include "app/command_line.h"
#include "app/files_touched.h"
#include "app/preview.h"
#include "app/preview_problems.h"
#include "app/preview_warnings.h"
#include "app/pruning.h"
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

// The plans of the caught-up periods, one period at a time: a normal run's
// plan of that period, from the run's one listing, and the catch-up's own
// decisions on top. Each member's time is read once, for all the periods.
class CatchUpPlanner {
 public:
  CatchUpPlanner(const RunState& state, Directory& directory)
      : search_name_(state.command.search_name),
        listing_(state.listing, state.command.search_name),
        directory_(directory) {}

  CatchUpPlan Plan(const CatchUpPeriod& period) {
    const CopyPlan period_plan = PlanCopies(
        listing_.ForBase(period.target_base), search_name_, period.target_base);
    std::vector<std::optional<std::int64_t>> modified;
    modified.reserve(period_plan.size());
    for (std::size_t i = 0; i < period_plan.size(); ++i) {
      const PlannedMember& member = period_plan[i];
      // Only a member that plan copies, and whose copy is not there,
      // needs it.
      const bool needed =
          member.decision == MemberDecision::kCopy && !member.target_exists;
      modified.push_back(needed ? ModifiedTime(i, member.source)
                                : std::nullopt);
    }
    return PlanCatchUp(period, period_plan, modified);
  }

 private:
  // The time of the member at that place of the plans, which is its place
  // in every period's plan.
  std::optional<std::int64_t> ModifiedTime(std::size_t member,
                                           const std::string& name) {
    if (member >= times_.size()) times_.resize(member + 1);
    MemberTime& known = times_[member];
    if (known.read) return known.seconds;
    known.read = true;
    std::int64_t seconds = 0;
    // A time that cannot be read is not a failure of the run: the member
    // is then not known to be unchanged, and its catch-up copy is not made.
    if (directory_.ModificationTime(name, &seconds).ok())
      known.seconds = seconds;
    return known.seconds;
  }

  struct MemberTime {
    bool read = false;
    std::optional<std::int64_t> seconds;
  };

  const std::string& search_name_;
  const ListingByBase listing_;
  Directory& directory_;
  std::vector<MemberTime> times_;  // by the member's place in the plans
};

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

// The catch-up copies a period's plan makes, which the copying day's
// removal of old copies counts.
void KeepCatchUpCopies(const CatchUpPlan& plan, RunState* state) {
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kMake)
      state->catch_up_copies.emplace_back(copy.source, copy.target);
  }
}

// The set, period and number kept of a run with /K:n, on its copying day.
PruningRun PruningRunOf(const RunState& state, const DateTime& day) {
  return PruningRun{state.command.search_name, state.command.period, day,
                    state.command.keep};
}

// The names the directory would hold after the copying day's copies and
// the catch-up's: the listing's, and each copy to be made, known by its
// member's time (a copy keeps it), in place of a file of its name.
std::vector<FileThere> FilesAfterTheCopies(const RunState& state,
                                           const System& system) {
  std::vector<FileThere> files;
  // By spelling: a copy replaces the file its plan names, spelt as it is;
  // a case twin of it stays.
  std::map<std::string, std::size_t> by_name;
  for (const DirectoryEntry& entry : state.listing) {
    by_name.emplace(entry.name, files.size());
    files.push_back({entry.name, std::nullopt});
  }
  auto add_copy = [&](const std::string& source, const std::string& target) {
    FileLook member;
    std::optional<FileLook> copy;
    // A member that cannot be looked at leaves its copy to be looked at
    // under its name, as it is now.
    if (system.directory.LookAtFile(source, &member).ok()) {
      copy = FileLook{};
      copy->kind = LookedKind::kRegular;
      copy->modified = member.modified;
    }
    auto [at, added] = by_name.emplace(target, files.size());
    if (added)
      files.push_back({target, copy});
    else
      files[at->second] = {target, copy};
  };
  for (const auto& [source, target] : state.catch_up_copies)
    add_copy(source, target);
  for (const PlannedMember& member : state.copy_plan) {
    if (member.decision == MemberDecision::kCopy)
      add_copy(member.source, member.target);
  }
  return files;
}

// With /P /K:n: the old copies the copying day would remove after its
// copies, when it makes any.
void FindOldCopiesToShow(RunState& state, const System& system) {
  // Only a copying day that makes a copy removes old ones; one with a
  // refused copy fails.
  if (state.command.keep == 0 || !state.copying_day ||
      CopiesOfThePlan(state.copy_plan) != PlannedCopies::kSome)
    return;
  const PruningRun run = PruningRunOf(state, state.copying_day->date);
  const NamedPeriodEnds ends(run.search_name, run.period, run.day);
  state.pruning = FindOldCopies(run, ends, FilesAfterTheCopies(state, system),
                                state.record_names, system.directory,
                                system.clock, system.records);
  // Why the copying day would remove no old copy at all: known only now,
  // after the catch-up's periods, and listed after the other warnings.
  if (!state.pruning->none_removed.empty())
    state.warnings.push_back(state.pruning->none_removed);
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
  // Most days copy nothing, show nothing and catch nothing up: the
  // directory is read to its end all the same, so that one that cannot be
  // read fails the run on every day, but no step after this one reads the
  // listing, and nothing of it is kept.
  const bool kept =
      state.copy_due || state.command.preview ||
      (state.command.catch_up && state.command.period != Period::kNone);
  // The record files too: the catch-up reads the log, the preview looks at
  // both.
  SystemResult listed = directory.ListDirectory(
      [kept, &search_name, &copies](std::string_view name) {
        return kept && (WantedInListing(name, search_name, copies) ||
                        IsRecordFileName(name));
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
       MissedPeriodEnds(search_name, period, state.today, state.last_run,
                        state.command.keep)) {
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
  state.catch_up_periods = std::move(periods);
  // Most days a /C run missed nothing; a preview plans each period as it
  // shows it.
  if (state.catch_up_periods.empty() || state.command.preview) return Failure{};
  CatchUpPlanner planner(state, system.directory);
  for (const CatchUpPeriod& missed : state.catch_up_periods)
    state.catch_up_plans.push_back(planner.Plan(missed));
  return Failure{};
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

void ShowPreview(RunState& state, const System& system) {
  Show(system.console, FormatPreviewHead(state));
  FilesTheRunTouches touched(state);
  FileProblems problems;
  auto look = [&state, &touched, &problems, &system] {
    std::vector<LookedAt> looks;
    for (const TouchedFile& file : touched.TakeFiles())
      looks.push_back(LookAt(file, system.directory));
    problems.Add(looks, touched.records_after_todays_copies(), &state.problems);
  };
  touched.AddCopyingDay();
  look();
  // Each period is shown as soon as it is planned, and its plan goes: the
  // preview holds one period's members at a time, never every period's.
  if (!state.catch_up_periods.empty()) {
    CatchUpPlanner planner(state, system.directory);
    for (const CatchUpPeriod& period : state.catch_up_periods) {
      const CatchUpPlan plan = planner.Plan(period);
      Show(system.console, FormatCaughtUpPeriod(plan));
      touched.AddCatchUp(plan);
      look();
      // With /K:n, its copies count among those the copying day keeps:
      // the names alone, of at most n periods.
      if (state.command.keep > 0) KeepCatchUpCopies(plan, &state);
    }
  }
  Show(system.console, FormatNoCatchUp(state));
  FindOldCopiesToShow(state, system);
  Show(system.console, FormatOldCopies(state));
  touched.AddRecordFiles();
  look();
  // Known only now that every part is seen, and named first.
  if (touched.creates_files()) {
    SystemResult may_write = system.directory.MayWriteDirectory();
    if (!may_write.ok())
      state.problems.insert(
          state.problems.begin(),
          DirectoryProblem(may_write,
                           state.directory_path.Get(system.directory)));
  }
  Show(system.console,
       FormatProblems(state.problems) + FormatWarnings(state.warnings));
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

Failure CopyTodaysMembers(const RunState& state, const System& system,
                          int* made) {
  std::vector<CopyJob> jobs;
  for (const PlannedMember& member : state.copy_plan) {
    if (Qualifies(member.decision))
      jobs.push_back({member.source, member.target,
                      IsRefused(member.decision)
                          ? DecisionReason(member.decision)
                          : std::string_view()});
  }
  const CopiesMade copies = MakeCopies(system.copier, system.directory,
                                       system.console, jobs, CopyConditions{});
  *made = copies.made;
  return CopyFailure(copies, kTodaysCopyFailed);
}

Failure RecordTodaysRun(const RunState& state, const System& system) {
  return RecordRun(state, system, state.copying_day->target_base);
}

void RemoveOldCopies(const RunState& state, const System& system) {
  // A run whose output was lost fails at its end: it removes nothing.
  if (state.command.keep == 0 ||
      system.console.LostOutputFailure() != kNoFailure)
    return;
  // A warning that cannot be written changes nothing of the run.
  auto warn = [&system](const std::string& words) {
    (void)system.console.WriteDiagnostic(WarningLine(words));
  };
  const PruningRun run = PruningRunOf(state, state.today);
  const NamedPeriodEnds ends(run.search_name, run.period, run.day);
  // Listed again: the copies just made are among those kept, and the log
  // may have been created for today's line.
  std::vector<DirectoryEntry> listing;
  SystemResult listed = system.directory.ListDirectory(
      [&run, &ends](std::string_view name) {
        return IsRecordFileName(name) || NamedAsCopy(name, run, ends);
      },
      &listing);
  if (!listed.ok()) {
    warn("no old copy is removed: the directory cannot be listed: " +
         listed.reason);
    return;
  }
  const RecordNames record_names = FindRecordNamesIn(listing);
  std::vector<FileThere> files;
  files.reserve(listing.size());
  for (DirectoryEntry& entry : listing)
    files.push_back({std::move(entry.name), std::nullopt});
  const Pruning pruning =
      FindOldCopies(run, ends, files, record_names, system.directory,
                    system.clock, system.records);
  if (!pruning.none_removed.empty()) warn(pruning.none_removed);
  for (const NamedCopy& old : pruning.old_copies) {
    bool removed = false;
    SystemResult removal =
        system.directory.RemoveFile(old.name, old.look, &removed);
    if (!removal.ok()) warn(NotRemoved(old.name, removal.reason));
  }
}

}  // namespace kepstamp::steps
