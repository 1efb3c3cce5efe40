// The steps of a run: each gathers what the system knows, hands it to the
// rules, and stores their answer.
#include "app/run_steps.h"

#include <map>

#include "app/command_line.h"
#include "app/day_end.h"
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
#include "core/modified_before.h"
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
      jobs.push_back({copy.source, copy.target, {}, false});
    else if (copy.decision == CatchUpDecision::kMakeAgain)
      jobs.push_back({copy.source, copy.target, {}, true});
    else if (copy.decision == CatchUpDecision::kRefused)
      jobs.push_back(
          {copy.source, copy.target, DecisionReason(copy.refusal), false});
  }
  return jobs;
}

// Records a copying run under a target base; the record names then have
// the log it made.
Failure RecordRun(RunState& state, const System& system,
                  const std::string& target_base) {
  Failure failure = RecordFailure(
      WriteLogLine(system.clock, system.directory, system.records,
                   state.record_names, state.command.search_name, target_base));
  if (!failure) ++state.lines_written;
  return failure;
}

// The plan of one caught-up period: a normal run's plan of that period,
// from the run's one listing, and the catch-up's own decisions on top, from
// the members' stamps (read once for every period) and those of the files
// already under its copies' names (read only where a decision needs one).
CatchUpPlan PlanCaughtUpPeriod(RunState& state, const ListingByBase& listing,
                               const CatchUpPeriod& period,
                               Directory& directory) {
  const CopyPlan period_plan =
      PlanCopies(listing.ForBase(period.target_base), state.command.search_name,
                 period.target_base);
  std::vector<std::optional<FileStamp>> members(period_plan.size());
  std::vector<std::optional<FileStamp>> targets(period_plan.size());
  for (std::size_t i = 0; i < period_plan.size(); ++i) {
    const PlannedMember& member = period_plan[i];
    if (member.decision != MemberDecision::kCopy) continue;
    members[i] = state.member_stamps.Of(i, member.source, directory);
    // A file there is compared with an unchanged member only; one that
    // cannot be read (no regular file, say) is none of the set's copies. A
    // member that is its own copy is read once.
    if (!member.target_exists || !members[i] ||
        !ModifiedBefore(members[i]->modified, period.closed_at))
      continue;
    FileStamp there;
    if (member.target == member.source)
      targets[i] = members[i];
    else if (directory.ReadFileStamp(member.target, &there).ok())
      targets[i] = there;
  }
  return PlanCatchUp(period, period_plan, members, targets);
}

// The end of the day of a period end in local time, and, for a completion or
// a period whose copies may replace the set's own, the second at which the
// minute of the line that recorded the copies there began.
Failure PlaceInLocalTime(const CatchUpEnd& end,
                         const std::optional<LastCopy>& last_copy, Clock& clock,
                         CatchUpPeriod* period) {
  period->period_end = end.date;
  period->target_base = end.target_base;
  period->kind = end.kind;
  // A day the time zone cannot place is a clock that cannot be read.
  SystemResult placed = EndOfLocalDay(clock, end.date, &period->closed_at);
  if (!placed.ok()) {
    Failure failure = FailureOf(placed, Failed::kLocalDay);
    failure.clock = end.date;
    return failure;
  }
  const bool names_copies_there =
      end.kind == CatchUpKind::kCompletion || end.replaces_own_copies;
  if (!names_copies_there || !last_copy || !last_copy->recorded_at)
    return Failure{};
  const DateTime& line = *last_copy->recorded_at;
  std::int64_t minute = 0;
  placed = clock.LocalSeconds(line, &minute);
  if (!placed.ok()) {
    Failure failure = FailureOf(placed, Failed::kLocalDay);
    failure.clock = line;
    return failure;
  }
  period->recorded_line = minute;
  period->recorded_time = line;
  period->replaces_own_copies = end.replaces_own_copies;
  return Failure{};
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

// The catch-up copies a period's plan makes or makes again, which the
// copying day's removal of old copies counts.
void KeepCatchUpCopies(const CatchUpPlan& plan, RunState* state) {
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kMake ||
        copy.decision == CatchUpDecision::kMakeAgain)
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
}

// Once a run, just before its first copy: tidies away what the copies of
// interrupted runs left behind. Tidying is a courtesy: leftovers that cannot
// be looked for now are left for a later run, and a directory that cannot
// be read fails the copies or the run's own listing.
void TidyOnce(RunState& state, Copier& copier) {
  if (state.tidied) return;
  state.tidied = true;
  (void)copier.TidyAbandonedCopies();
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
  if (period == Period::kNone ||
      (!state.command.catch_up && !state.command.preview))
    return Failure{};
  SystemResult read =
      ReadSetHistory(state.record_names, system.records, search_name, period,
                     state.copy_names, state.today, &state.history);
  if (!read.ok()) {
    // Never an empty history: the catch-up would silently drop the period
    // ends it records. Nothing is caught up, and the run fails with it.
    state.history_failure =
        FailureOf(read, Failed::kHistory, state.record_names.log);
    return Failure{};
  }
  const std::optional<LastCopy>& last_copy = state.history.last_copy;
  // With /K:n, older period ends than the n kept would be removed at once.
  const std::vector<CatchUpEnd> ends =
      CatchUpEnds(search_name, period, state.today, last_copy,
                  state.history.names_shared, state.command.keep);
  // A set never run, with no line that records a period end, is not warned
  // of.
  if (last_copy) {
    for (const CatchUpEnd& end : ends)
      if (end.kind == CatchUpKind::kMissed) state.last_missed = end.date;
  }
  if (!state.command.catch_up) return Failure{};
  for (const CatchUpEnd& end : ends) {
    CatchUpPeriod caught_up;
    if (Failure failure =
            PlaceInLocalTime(end, last_copy, system.clock, &caught_up))
      return failure;
    state.catch_up_periods.push_back(std::move(caught_up));
  }
  return Failure{};
}

void WarnOfCatchUp(const RunState& state, Console& console) {
  if (!state.command.catch_up) return;
  // Warnings that cannot be written change nothing of the run.
  const std::string unrecorded =
      UnrecordedLineWarning(state.command.search_name, state.history);
  if (!unrecorded.empty()) (void)console.WriteDiagnostic(unrecorded);
  const std::optional<LastCopy>& last_copy = state.history.last_copy;
  int missed = 0;
  const CatchUpPeriod* oldest = nullptr;
  for (const CatchUpPeriod& period : state.catch_up_periods) {
    if (period.kind != CatchUpKind::kMissed) continue;
    if (missed++ == 0) oldest = &period;
  }
  if (last_copy && oldest &&
      EarlierDay(oldest->period_end, AddDays(state.today, -kFarBackDays)))
    (void)console.WriteDiagnostic(
        FarBackWarning(missed, oldest->period_end, last_copy->period_end));
}

void WarnOfMembersModifiedLater(RunState& state, const System& system) {
  if (!state.copy_due) return;
  // No zone is more than 14 hours ahead of UTC: a member modified before the
  // run's reading, taken as UTC, less 12 hours, cannot be later than the
  // run's time by more than two hours, and needs no local time.
  constexpr std::int64_t kMostAheadOfUtc = 14 * 3600;
  const std::int64_t run_as_utc =
      SecondsBetween(DateTime{1970, 1, 1, 0, 0, 0, 5}, state.today);
  for (std::size_t i = 0; i < state.copy_plan.size(); ++i) {
    const PlannedMember& member = state.copy_plan[i];
    if (member.decision != MemberDecision::kCopy) continue;
    const std::optional<FileStamp> stamp =
        state.member_stamps.Of(i, member.source, system.directory);
    if (!stamp ||
        stamp->modified + kMostAheadOfUtc - run_as_utc <= kLaterModifiedSeconds)
      continue;
    DateTime modified;
    // A time the zone cannot place gives no warning; the copies are as
    // ever.
    if (!system.clock.LocalTimeAt(stamp->modified, &modified).ok()) continue;
    if (SecondsBetween(state.today, modified) <= kLaterModifiedSeconds)
      continue;
    // A warning that cannot be written changes nothing of the run.
    (void)system.console.WriteDiagnostic(
        ModifiedAfterTheRunWarning(member.source, modified));
  }
}

void LookForWarnings(RunState& state, Directory& directory) {
  auto add = [&state](std::string warning) {
    if (!warning.empty()) state.warnings.push_back(std::move(warning));
  };
  // Only a copying day writes a line for a set with nothing to copy.
  if (state.copying_day && HasNothingToCopy(state.copy_plan))
    add(NothingToCopy(state.command.search_name, state.copy_plan,
                      state.directory_path.Get(directory)));
  // A set never run, with no line that records a period end, has none.
  if (state.last_missed) add(NoLineWarning(*state.last_missed));
  // Why the copying day would remove no old copy at all, found with the
  // old copies after the catch-up's periods.
  if (state.pruning) add(state.pruning->none_removed);
}

void ShowPreview(RunState& state, const System& system) {
  Show(system.console, FormatPreviewHead(state));
  FilesTheRunTouches touched(state);
  FileProblems problems;
  auto look = [&state, &touched, &problems, &system] {
    std::vector<LookedAt> looks;
    for (const TouchedFile& file : touched.TakeFiles())
      looks.push_back(LookAt(file, system.directory));
    problems.Add(looks, touched.part(), &state.problems);
  };
  touched.AddCopyingDay();
  look();
  // Each period is shown as soon as it is planned, and its plan goes: the
  // preview holds one period's members at a time, never every period's.
  bool any_shown = false;
  if (!state.catch_up_periods.empty()) {
    const ListingByBase listing(state.listing, state.command.search_name);
    for (const CatchUpPeriod& period : state.catch_up_periods) {
      const CatchUpPlan plan =
          PlanCaughtUpPeriod(state, listing, period, system.directory);
      const std::string lines = FormatCaughtUpPeriod(plan);
      any_shown = any_shown || !lines.empty();
      Show(system.console, lines);
      touched.AddCatchUp(plan);
      look();
      // With /K:n, its copies count among those the copying day keeps:
      // the names alone, of at most n periods.
      if (state.command.keep > 0) KeepCatchUpCopies(plan, &state);
    }
  }
  Show(system.console, FormatNoCatchUp(state, any_shown));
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
  if (state.command.catch_up && state.history_failure)
    state.problems.push_back(HistoryProblem(state.history_failure.name,
                                            state.history_failure.reason));
  LookForWarnings(state, system.directory);
  Show(system.console,
       FormatProblems(state.problems) + FormatWarnings(state.warnings));
}

Failure CatchUpPeriodEnds(RunState& state, const System& system) {
  if (state.catch_up_periods.empty()) return Failure{};
  const ListingByBase listing(state.listing, state.command.search_name);
  for (const CatchUpPeriod& period : state.catch_up_periods) {
    const CatchUpPlan plan =
        PlanCaughtUpPeriod(state, listing, period, system.directory);
    const std::vector<CopyJob> jobs = CatchUpJobs(plan);
    int made = 0;
    if (!jobs.empty()) {
      CopyConditions conditions;
      conditions.replace_target = false;
      conditions.modified_before = period.closed_at;
      TidyOnce(state, system.copier);
      const CopiesMade copies = MakeCopies(system.copier, system.directory,
                                           system.console, jobs, conditions);
      // A period that failed gets no line, and the catch-up stops there: a
      // later period's line would tell that the set was copied since.
      if (Failure failure = CopyFailure(copies, kCatchUpCopyFailed))
        return failure;
      made = copies.made;
    }
    // A missed period end whose copies are all there already is recorded
    // too: it is copied, whoever made its copies.
    const bool recorded = made > 0 || RecordedWithoutCopies(plan);
    if (!recorded) continue;
    if (Failure failure = RecordRun(state, system, period.target_base))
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

Failure CopyTodaysMembers(RunState& state, const System& system, int* made) {
  std::vector<CopyJob> jobs;
  for (const PlannedMember& member : state.copy_plan) {
    if (Qualifies(member.decision))
      jobs.push_back({member.source, member.target,
                      IsRefused(member.decision)
                          ? DecisionReason(member.decision)
                          : std::string_view()});
  }
  TidyOnce(state, system.copier);
  const CopiesMade copies = MakeCopies(system.copier, system.directory,
                                       system.console, jobs, CopyConditions{});
  *made = copies.made;
  return CopyFailure(copies, kTodaysCopyFailed);
}

Failure RecordTodaysRun(RunState& state, const System& system) {
  return RecordRun(state, system, state.copying_day->target_base);
}

Failure RecreateMarker(RunState& state, const System& system) {
  // The marker records runs whose copies all succeeded and were recorded.
  if (state.lines_written == 0) return Failure{};
  return RecordFailure(kepstamp::RecreateMarker(
      system.directory, system.records, state.record_names));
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
