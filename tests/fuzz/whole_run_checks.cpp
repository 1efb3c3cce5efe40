// The invariants of a whole run.
#include "tests/fuzz/whole_run_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/failing_points.h"
#include "app/failure_report.h"
#include "calendar/calendar_rules.h"
#include "calendar/missed_period_ends.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "copyset/copy_plan.h"
#include "copyset/member_rules.h"
#include "copyset/name_check.h"
#include "core/dos_name.h"
#include "core/plain_text.h"
#include "core/shown_name.h"
#include "records/activity_log.h"
#include "records/log_history.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::string_view kCopiedOntoItself =
    "File cannot be copied onto itself\n";
constexpr std::string_view kPrompt = "\nHit any key to return to system\n";
constexpr std::string_view kModule = " in module KEPSTAMP at address ";

const std::string* situation_text = nullptr;
const SimulatedSystem* run_checked = nullptr;  // its calls go in the report

std::string Quoted(std::string_view name) {
  return "\"" + Escaped(name) + "\"";
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// What the rules say of the situation, from the command text and the
// first clock reading alone.
struct Facts {
  ParsedCommandLine command;
  bool runs = false;  // the command line asks for a run
  std::optional<DateTime> today;
  std::string today_base;
  // The missed period ends the catch-up makes, oldest first.
  struct CaughtUp {
    DateTime end;
    std::string base;
    std::int64_t closed_at = 0;  // when the period closed
  };
  std::vector<CaughtUp> catch_ups;
  bool copy_due = false;
};

// The bytes of the log whose end the run read, as they were before it
// wrote anything; none when it read none, or the read failed (the run then
// knows no history).
std::optional<std::string> LogRead(const RunRecord& run) {
  for (const Event& event : run.system.events) {
    if (event.call != Call::kReadRecordTail) continue;
    if (event.failure != kNoFailure) return std::nullopt;
    const std::optional<NodeId> log = run.before.Find(event.name);
    if (!log) return std::nullopt;
    return run.before.nodes[static_cast<std::size_t>(*log)].data;
  }
  return std::nullopt;
}

Facts FactsOf(const RunRecord& run) {
  Facts facts;
  facts.command =
      ParseCommandText(NormalizeCommandText(run.system.command_text));
  facts.runs = !facts.command.stop;
  for (const Event& event : run.system.events) {
    if (event.call != Call::kReadClock) continue;
    if (event.failure == kNoFailure) facts.today = event.clock;
    break;
  }
  if (!facts.runs || !facts.today) return facts;
  const std::string& search = facts.command.search_name;
  const Period period = facts.command.period;
  facts.today_base = BuildTargetBase(search, period, *facts.today);
  facts.copy_due = DecidePeriodEnd(period, *facts.today);
  if (!facts.command.catch_up || period == Period::kNone) return facts;
  // Since the set's last line in the log, as the rules of the log's
  // history read it; a missed end that takes today's name is left to
  // today's copies.
  SetHistory history;
  if (std::optional<std::string> log = LogRead(run)) {
    const std::size_t start =
        log->size() > kLogHistoryWindow ? log->size() - kLogHistoryWindow : 0;
    history = HistoryInLog(std::string_view(*log).substr(start), start == 0,
                           search, TargetBaseForm(search, period),
                           RecordablePeriodEnds(search, period, *facts.today),
                           *facts.today);
  }
  for (const CatchUpEnd& end :
       CatchUpEnds(search, period, *facts.today, history.last_copy,
                   history.names_shared)) {
    Facts::CaughtUp caught_up{end.date, end.target_base,
                              run.system.MidnightOf(end.date) + kDay};
    facts.catch_ups.push_back(caught_up);
  }
  return facts;
}

bool IsCopy(const Event& event) { return event.call == Call::kCopyFile; }

// A log line that was written and made durable: its log opened, the line
// written, and nothing failed after.
bool LineWritten(const Event& event) {
  return event.call == Call::kWriteRecordLine && event.failure == kNoFailure &&
         !event.text.empty();
}

// The index of the missed period a catch-up copy is made for: the one it
// is bound to and named for; none when it is neither.
std::optional<std::size_t> PeriodOfCopy(const Facts& facts, const Event& copy) {
  for (std::size_t k = 0; k < facts.catch_ups.size(); ++k) {
    const Facts::CaughtUp& period = facts.catch_ups[k];
    if (copy.conditions.modified_before == period.closed_at &&
        SameDosName(copy.target, TargetName(period.base, copy.name)))
      return k;
  }
  return std::nullopt;
}

bool Made(const Event& event) {
  return IsCopy(event) && event.failure == kNoFailure &&
         event.status == CopyOutcome::kCopied;
}

bool Writes(const Event& event) {
  return event.call == Call::kCopyFile ||
         event.call == Call::kWriteRecordLine ||
         event.call == Call::kTruncateRecordFile ||
         event.call == Call::kSyncDirectory ||
         event.call == Call::kTidyAbandonedCopies;
}

// An outcome that the copy's conditions ask for: not a failure.
bool AskedFor(const Event& event) {
  return (event.status == CopyOutcome::kTargetExists &&
          !event.conditions.replace_target) ||
         (event.status == CopyOutcome::kModifiedAfter &&
          event.conditions.modified_before);
}

// A copy that failed for good: not an outcome its conditions ask for, and
// not a change while it was copied that the next copy tried again.
bool FailedForGood(const std::vector<Event>& events, std::size_t i) {
  const Event& copy = events[i];
  if (copy.failure == kNoFailure || AskedFor(copy)) return false;
  if (copy.status != CopyOutcome::kChangedWhileCopied) return true;
  for (std::size_t j = i + 1; j < events.size(); ++j) {
    const Event& next = events[j];
    if (!IsCopy(next)) continue;
    return !(next.name == copy.name && next.target == copy.target &&
             next.CatchUpCopy() == copy.CatchUpCopy());
  }
  return true;
}

std::vector<std::string> RefusalReasons() {
  return {std::string(DecisionReason(MemberDecision::kTwinTarget)),
          std::string(DecisionReason(MemberDecision::kTargetIsMember))};
}

// A console line naming a copy that a rule refused.
bool IsRefusalLine(const Event& event) {
  if (event.call != Call::kWriteConsole ||
      !StartsWith(event.text, "Cannot copy "))
    return false;
  for (const std::string& reason : RefusalReasons())
    if (EndsWith(event.text, ": " + reason + "\n")) return true;
  return false;
}

// True when a "Cannot copy" line names a target of that base.
bool NamesTargetOf(const std::string& line, const std::string& base) {
  return !base.empty() && Upper(line).find(" TO " + Upper(ShownName(base)) +
                                           ".") != std::string::npos;
}

std::optional<NodeId> BeforeRace(const RunRecord& run, std::string_view name) {
  if (run.system.raced && name == run.system.race.name) return std::nullopt;
  return run.before.Find(name);
}

// Whether the log of that name was append-only before the run.
bool AppendOnly(const RunRecord& run, const std::string& name) {
  const std::optional<NodeId> log = BeforeRace(run, name);
  return log && run.before.nodes[static_cast<std::size_t>(*log)].append_only;
}

// Whether it was, with an end-of-file mark among its last 128 bytes.
bool AppendOnlyWithMark(const RunRecord& run, const std::string& name) {
  if (!AppendOnly(run, name)) return false;
  const std::string& data =
      run.before.nodes[static_cast<std::size_t>(*BeforeRace(run, name))].data;
  const std::size_t window = std::min<std::size_t>(data.size(), 128);
  return data.find('\x1a', data.size() - window) != std::string::npos;
}

bool Raced(const RunRecord& run, std::string_view name) {
  return run.system.raced && name == run.system.race.name;
}

// The file that another program rewrote while it was copied, under each
// of its names.
std::optional<NodeId> Rewritten(const RunRecord& run) {
  if (run.system.changes_made == 0) return std::nullopt;
  return run.before.Find(run.system.changing_member);
}

// The names of the directory before the run, spelt like this one.
std::vector<std::string> SpellingsBefore(const RunRecord& run,
                                         std::string_view name) {
  std::vector<std::string> found;
  for (const auto& entry : run.before.directory)
    if (!Raced(run, entry.first) && SameDosName(entry.first, name))
      found.push_back(entry.first);
  return found;
}

// 1: only plain names of the directory are asked for.
void CheckNames(const RunRecord& run) {
  for (const Event& event : run.system.events) {
    switch (event.call) {
      case Call::kCopyFile:
        Expect(IsPlainName(event.target), 1,
               "a copy's target is no plain name: " + Quoted(event.target));
        [[fallthrough]];
      case Call::kModificationTime:
      case Call::kWriteRecordLine:
      case Call::kTruncateRecordFile:
        Expect(IsPlainName(event.name), 1,
               std::string(CallName(event.call)) +
                   " asked for a name that is no plain name: " +
                   Quoted(event.name));
        break;
      default:
        break;
    }
  }
}

// 1 and 4: what changed in the directory and outside it.
void CheckFiles(const RunRecord& run) {
  const FileSystem& before = run.before;
  const FileSystem& after = run.system.files;
  // The member that another program rewrites may be known outside too.
  const std::optional<NodeId> changing = Rewritten(run);
  for (const auto& [path, id] : before.outside) {
    if (changing && *changing == id) continue;
    auto now = after.outside.find(path);
    Expect(now != after.outside.end() && now->second == id &&
               SameContent(before.nodes[static_cast<std::size_t>(id)],
                           after.nodes[static_cast<std::size_t>(id)]),
           1, "the file " + path + " outside the directory changed");
  }
  std::set<std::string> copied;
  std::set<std::string> records;  // the names written as record files
  for (const Event& event : run.system.events) {
    if (Made(event)) copied.insert(event.target);
    if (event.call == Call::kWriteRecordLine ||
        event.call == Call::kTruncateRecordFile)
      records.insert(event.name);
  }
  for (const auto& [name, id] : before.directory) {
    if (Raced(run, name)) continue;
    const std::optional<NodeId> now = after.Find(name);
    Expect(now.has_value(), 1, Quoted(name) + " is gone from the directory");
    if (*now != id) {
      Expect(copied.count(name) != 0, 1,
             Quoted(name) + " was replaced, and not by a copy");
      continue;
    }
    const Node& was = before.nodes[static_cast<std::size_t>(id)];
    const Node& is = after.nodes[static_cast<std::size_t>(id)];
    if (SameContent(was, is) || (changing && *changing == id)) continue;
    const bool record =
        records.count(name) != 0 &&
        (SameDosName(name, kLogName) || SameDosName(name, kMarkerName));
    Expect(record, 1, Quoted(name) + " changed, and it is no record file");
    // A copy may have taken the other name away first.
    Expect(after.LinkCount(id) == 1, 1,
           "a record file with another hard link was written: " + Quoted(name));
    Expect(
        was.type == NodeType::kRegular, 1,
        "a record file that is no regular file was written: " + Quoted(name));
    Expect(was.mode == is.mode && was.owner == is.owner &&
               was.group == is.group && was.access_list == is.access_list,
           1, "a record file's mode or owner changed: " + Quoted(name));
  }
  for (const auto& [name, id] : after.directory) {
    if (before.Find(name) || Raced(run, name) || copied.count(name) != 0)
      continue;
    const bool record_made =
        records.count(name) != 0 && (name == kLogName || name == kMarkerName);
    Expect(record_made, 4,
           Quoted(name) + " was left in the directory, which no rule makes");
    Expect(SpellingsBefore(run, name).empty(), 4,
           "a record file was made beside another spelling of it: " +
               Quoted(name));
  }
}

// 2 and 5: every copy asked for, and every copy made.
void CheckCopies(const RunRecord& run, const Facts& facts) {
  const std::vector<Event>& events = run.system.events;
  const FileSystem& after = run.system.files;
  const std::string& search = facts.command.search_name;
  std::map<std::string, std::string> sources[2];  // by target, per phase
  std::map<std::string, std::size_t> last_made;   // by target
  std::set<std::string> records;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (Made(events[i])) last_made[events[i].target] = i;
    if (events[i].call == Call::kWriteRecordLine ||
        events[i].call == Call::kTruncateRecordFile)
      records.insert(events[i].name);
  }

  // The catch-up's periods come oldest first, and none after one failed.
  std::size_t latest_period = 0;
  std::optional<std::size_t> failed_period;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& copy = events[i];
    if (!IsCopy(copy)) continue;
    const bool catch_up = copy.CatchUpCopy();
    const std::string phase = catch_up ? "catch-up " : "";
    Features().insert(phase + "copy status " +
                      std::to_string(static_cast<int>(copy.status)) +
                      (copy.failure ? " failed" : ""));

    auto [first, fresh] =
        sources[catch_up].emplace(Upper(copy.target), copy.name);
    Expect(fresh || first->second == copy.name, 2,
           "two members went to one " + phase +
               "target: " + Quoted(first->second) + " and " +
               Quoted(copy.name) + " to " + Quoted(copy.target));
    Expect(
        IsMemberName(copy.name, search) && MemberQualifies(copy.name), 2,
        "a copy of a file that is no qualifying member: " + Quoted(copy.name));
    const std::optional<NodeId> member = BeforeRace(run, copy.name);
    Expect(member.has_value() || Raced(run, copy.name), 2,
           "a copy of a file the directory did not hold: " + Quoted(copy.name));
    const std::optional<std::size_t> period = PeriodOfCopy(facts, copy);
    if (catch_up) {
      Expect(period.has_value() && !copy.conditions.replace_target, 5,
             "a catch-up copy not under a missed period's name and "
             "conditions: " +
                 Quoted(copy.name) + " to " + Quoted(copy.target));
      if (period) {
        Expect(*period >= latest_period, 5,
               "a catch-up copy of an earlier period after a later one's: " +
                   Quoted(copy.target));
        Expect(!failed_period || *period <= *failed_period, 5,
               "the catch-up went on after a period that failed: " +
                   Quoted(copy.target));
        latest_period = *period;
        if (FailedForGood(events, i)) failed_period = *period;
        if (*period > 0) Features().insert("catch-up of a second period");
      }
    } else {
      const std::string& base = facts.today_base;
      Expect(!base.empty() &&
                 SameDosName(copy.target, TargetName(base, copy.name)),
             2,
             "a copy not under its period's name: " + Quoted(copy.name) +
                 " to " + Quoted(copy.target));
      Expect(facts.copy_due && !facts.command.preview, 3,
             "a copy on a day that closes no period: " + Quoted(copy.name));
    }
    if (!Made(copy)) continue;

    Expect(!IsMemberName(copy.target, search), 2,
           "a copy took a member's name: " + Quoted(copy.name) + " to " +
               Quoted(copy.target));
    const std::vector<std::string> spellings =
        SpellingsBefore(run, copy.target);
    if (catch_up) {
      Features().insert("catch-up copy made");
      Expect(!copy.replaced, 5,
             "the catch-up replaced an existing file: " + Quoted(copy.target));
      Expect(spellings.empty(), 5,
             "the catch-up made " + Quoted(copy.target) +
                 " where a copy of that name was");
      Expect(copy.copied.modified < facts.catch_ups[*period].closed_at, 5,
             "the catch-up copied " + Quoted(copy.name) +
                 ", changed after the period end");
    } else {
      Expect(spellings.empty() || run.before.Find(copy.target).has_value(), 2,
             "a second spelling of a target was made: " + Quoted(copy.target));
    }
    if (member && records.count(copy.name) == 0 && Rewritten(run) != member)
      Expect(SameContent(copy.copied,
                         after.nodes[static_cast<std::size_t>(*member)]),
             2,
             "the copy of " + Quoted(copy.name) +
                 " was taken from other data than the member's");
    if (last_made[copy.target] != i || records.count(copy.target) != 0)
      continue;
    const std::optional<NodeId> now = after.Find(copy.target);
    Expect(now.has_value(), 2,
           "a copy made is not there: " + Quoted(copy.target));
    const Node& made = after.nodes[static_cast<std::size_t>(*now)];
    const Node& from = copy.copied;
    Expect(made.type == NodeType::kRegular && made.data == from.data &&
               made.has_holes == from.has_holes &&
               made.mode == (from.mode & 0777) && made.owner == from.owner &&
               made.group == from.group && made.modified == from.modified &&
               made.access_list == from.access_list,
           2,
           "the copy " + Quoted(copy.target) + " differs from its member " +
               Quoted(copy.name));
  }

  // A member that changed while it was copied is copied again from the
  // start, three times in all before that copy fails.
  for (std::size_t i = 0; i < events.size();) {
    if (!IsCopy(events[i])) {
      ++i;
      continue;
    }
    std::size_t attempts = 1;
    while (i + attempts < events.size() && IsCopy(events[i + attempts]) &&
           events[i + attempts].name == events[i].name &&
           events[i + attempts].target == events[i].target &&
           events[i + attempts].CatchUpCopy() == events[i].CatchUpCopy() &&
           events[i + attempts - 1].status == CopyOutcome::kChangedWhileCopied)
      ++attempts;
    const bool gave_up =
        events[i + attempts - 1].status == CopyOutcome::kChangedWhileCopied;
    if (attempts > 1) Features().insert("copied again");
    Expect(attempts <= 3 && (!gave_up || attempts == 3), 2,
           "the copy of " + Quoted(events[i].name) +
               " that changed was tried " + std::to_string(attempts) +
               " times, not 3 in all");
    i += attempts;
  }

  // A copying run that ended well copied every qualifying member.
  if (run.exit_code != 0 || !facts.runs || !facts.copy_due ||
      facts.command.preview)
    return;
  for (const auto& [name, id] : run.before.directory) {
    const Node& member = run.before.nodes[static_cast<std::size_t>(id)];
    if (Raced(run, name) || records.count(name) != 0 || Rewritten(run) == id ||
        member.type != NodeType::kRegular || !IsMemberName(name, search) ||
        !MemberQualifies(name))
      continue;
    const std::string target = TargetName(facts.today_base, name);
    bool found = false;
    for (const auto& [other, other_id] : after.directory) {
      if (!SameDosName(other, target)) continue;
      const Node& copy = after.nodes[static_cast<std::size_t>(other_id)];
      found = found || other_id == id ||
              (copy.type == NodeType::kRegular && copy.data == member.data &&
               copy.mode == (member.mode & 0777) &&
               copy.modified == member.modified);
    }
    Expect(found, 2,
           "a copying run that ended well left " + Quoted(name) +
               " without its copy " + Quoted(target));
  }
}

// 4: every copy that failed is named on a line of its own, with a reason,
// before the next copy; a member that is its own copy says so.
void CheckCopyLines(const RunRecord& run) {
  const std::vector<Event>& events = run.system.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& copy = events[i];
    if (!IsCopy(copy)) continue;
    const bool failed = FailedForGood(events, i);
    const bool same =
        copy.failure == kNoFailure && copy.status == CopyOutcome::kSameFile;
    if (!failed && !same) continue;
    const std::string expected = failed ? "Cannot copy " +
                                              ShownName(copy.name) + " to " +
                                              ShownName(copy.target) + ": "
                                        : std::string(kCopiedOntoItself);
    bool named = false;
    for (std::size_t j = i + 1; j < events.size() && !IsCopy(events[j]); ++j) {
      const std::string& text = events[j].text;
      const bool line = failed ? StartsWith(text, expected) &&
                                     text.size() > expected.size() + 1 &&
                                     EndsWith(text, "\n")
                               : text == expected;
      named = named || (events[j].call == Call::kWriteConsole && line);
    }
    Expect(named, 4,
           (failed ? "a failed copy of " : "the copy onto itself of ") +
               Quoted(copy.name) + " is not named on the console");
  }
}

// The failing point of the report a run ended with, if any.
std::optional<std::uint32_t> ReportedPoint(const RunRecord& run) {
  const std::string& console = run.system.console;
  const std::size_t at = console.rfind(kModule);
  if (at == std::string::npos || console.size() < at + kModule.size() + 9)
    return std::nullopt;
  const std::string point = console.substr(at + kModule.size(), 9);
  if (point[4] != ':') return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(
      (point.substr(0, 4) + point.substr(5)).c_str(), nullptr, 16));
}

// The clock reading a record line was made with: the last one before it.
std::optional<DateTime> ReadingBefore(const std::vector<Event>& events,
                                      std::size_t at) {
  for (std::size_t j = at; j-- > 0;) {
    if (events[j].call != Call::kReadClock) continue;
    if (events[j].failure != kNoFailure) return std::nullopt;
    return events[j].clock;
  }
  return std::nullopt;
}

// 3: the copies of one period, all made and all before its line; period
// is the caught-up one's index, none for today's.
void CheckCopiesBeforeLine(const RunRecord& run, const Facts& facts,
                           std::size_t line,
                           std::optional<std::size_t> period) {
  const std::vector<Event>& events = run.system.events;
  const bool catch_up = period.has_value();
  const std::string& base =
      catch_up ? facts.catch_ups[*period].base : facts.today_base;
  const std::string what = catch_up ? "the catch-up line" : "today's line";
  std::optional<std::size_t> last_copy;
  bool made = false;
  for (std::size_t j = 0; j < events.size(); ++j) {
    const Event& event = events[j];
    const bool of_period = IsCopy(event) && event.CatchUpCopy() == catch_up &&
                           (!catch_up || PeriodOfCopy(facts, event) == period);
    if (of_period) {
      Expect(j < line, 3,
             what + " came before a copy of its period: " + Quoted(event.name));
      Expect(!FailedForGood(events, j), 3,
             what + " was written though the copy of " + Quoted(event.name) +
                 " failed");
      made = made || Made(event);
      last_copy = j;
    }
    if (catch_up && IsCopy(event) && !event.CatchUpCopy())
      Expect(j > line, 3, "the catch-up line came after today's copies");
    if (IsRefusalLine(event) && NamesTargetOf(event.text, base))
      Expect(catch_up && j > line, 3,
             what + " was written though a copy was refused: " +
                 Escaped(event.text));
  }
  // A caught-up period whose copies are all there already gets its line
  // without a copy.
  if (catch_up && made) Features().insert("catch-up line after copies");
  if (!last_copy) return;
  for (std::size_t j = *last_copy; j < line; ++j)
    Expect(events[j].call != Call::kSyncDirectory ||
               events[j].failure == kNoFailure,
           3, what + " was written though the copies were not flushed");
}

// 3: a record file is the one the last listing found, in any case, and
// the one spelt as usual when there are two; made with that spelling when
// there is none.
void CheckRecordName(const std::vector<Event>& events, std::size_t at,
                     std::string_view usual) {
  const std::string& name = events[at].name;
  std::vector<std::string> found;
  for (std::size_t j = at; j-- > 0;) {
    if (events[j].call != Call::kListDirectory) continue;
    for (const DirectoryEntry& entry : events[j].listing)
      if (SameDosName(entry.name, usual)) found.push_back(entry.name);
    break;
  }
  bool usual_found = false;
  bool name_found = false;
  for (const std::string& spelling : found) {
    usual_found = usual_found || spelling == usual;
    name_found = name_found || spelling == name;
  }
  const bool right = found.empty() || usual_found ? name == usual : name_found;
  Expect(right, 3,
         "the record file " + Quoted(name) + " is not the " +
             std::string(usual) + " that the listing found");
}

// 3: the record lines, the marker, and the log's bytes.
void CheckRecords(const RunRecord& run, const Facts& facts) {
  const std::vector<Event>& events = run.system.events;
  const std::string& search = facts.command.search_name;
  std::optional<std::size_t> last_catch_up_line;  // its period's index
  std::optional<std::size_t> last_line;           // the event of the last
  bool todays_line = false;
  std::map<std::string, std::string> logs;  // the bytes each log must hold
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    if (event.call == Call::kTruncateRecordFile) {
      CheckRecordName(events, i, kMarkerName);
      // Once a run, after its last line: never without one.
      bool after_line = false;
      for (std::size_t j = i; j-- > 0;)
        after_line = after_line || LineWritten(events[j]);
      Expect(after_line, 3,
             "the marker was recreated without a line before it");
      continue;
    }
    if (event.call != Call::kWriteRecordLine) continue;

    CheckRecordName(events, i, kLogName);
    if (logs.count(event.name) == 0) {
      const std::optional<NodeId> was = BeforeRace(run, event.name);
      logs[event.name] =
          was ? run.before.nodes[static_cast<std::size_t>(*was)].data : "";
    }
    if (!LineWritten(event)) {
      // An append-only log cannot be taken back: a line that it took before
      // a failure stays at its end.
      if (!event.text.empty() && AppendOnly(run, event.name))
        logs[event.name] += event.text;
      continue;
    }

    const std::optional<DateTime> reading = ReadingBefore(events, i);
    Expect(reading.has_value(), 3, "a log line without a clock reading");
    auto line_of = [&](const std::string& base) {
      return base.empty() ? std::string()
                          : FormatLogLine(search, base, *reading) + "\r\n";
    };
    // On a day that copies, no caught-up period has today's name (a
    // missed end of that name is left to today's copies); on another day,
    // a line of today's name is the catch-up's.
    std::optional<std::size_t> period;
    for (std::size_t k = 0; k < facts.catch_ups.size(); ++k)
      if (event.text == line_of(facts.catch_ups[k].base)) period = k;
    const bool today = !period && !facts.today_base.empty() &&
                       event.text == line_of(facts.today_base);
    Expect(today || period, 3,
           "the log line \"" + Escaped(event.text) +
               "\" is not what the rules give");
    if (period) {
      Features().insert("catch-up line");
      Expect(!todays_line, 3, "a catch-up line after today's");
      Expect(!last_catch_up_line || *last_catch_up_line < *period, 5,
             "the catch-up lines are not in date order, or one came twice");
      last_catch_up_line = period;
    } else {
      Features().insert("today's line");
      Expect(facts.copy_due && !facts.command.preview, 3,
             "a line for today on a day that closes no period");
      Expect(!todays_line, 3, "two lines for today");
      todays_line = true;
    }
    CheckCopiesBeforeLine(run, facts, i, period);
    last_line = i;

    std::string& log = logs[event.name];
    const std::size_t tail = std::min(log.size(), kEndMarkWindow);
    const std::size_t at = static_cast<std::size_t>(LogLineOffset(
        std::string_view(log).substr(log.size() - tail), log.size()));
    if (at != log.size()) Features().insert("line over an end mark");
    if (log.size() < at + event.text.size()) log.resize(at + event.text.size());
    log.replace(at, event.text.size(), event.text);
  }
  for (const auto& [name, bytes] : logs) {
    const std::optional<NodeId> now = run.system.files.Find(name);
    if (!now) continue;  // a link or nothing there: nothing was written
    const Node& log = run.system.files.nodes[static_cast<std::size_t>(*now)];
    const bool rewritten = Rewritten(run) == now;
    if (log.type != NodeType::kRegular || rewritten) continue;
    Expect(log.data == bytes, 3,
           "the log " + Quoted(name) +
               " is not its old bytes with the lines where the rule puts "
               "them: \"" +
               Escaped(log.data) + "\"");
  }
  if (run.exit_code == 0 && facts.runs && facts.copy_due &&
      !facts.command.preview)
    Expect(todays_line, 3, "a copying run that ended well wrote no line");
  // The marker once, after the run's last line, by a run that ended well.
  int markers = 0;
  for (const Event& event : events)
    markers += event.call == Call::kTruncateRecordFile ? 1 : 0;
  Expect(markers <= 1, 3, "the marker was recreated more than once");
  if (run.exit_code == 0 && last_line) {
    bool marker_after = false;
    for (std::size_t j = *last_line + 1; j < events.size(); ++j)
      marker_after =
          marker_after || events[j].call == Call::kTruncateRecordFile;
    Expect(marker_after, 3, "the marker was not recreated after the last line");
  }
  // A failed catch-up (or a history that could not be read) is reported
  // after today's copies, and no line follows it.
  const std::optional<std::uint32_t> reported = ReportedPoint(run);
  if (run.exit_code == kExitFailure && facts.runs && facts.copy_due &&
      !facts.command.preview &&
      (reported == kPointCatchUpCopy || reported == kPointHistory)) {
    Expect(!todays_line, 3, "a line for today after the catch-up failed");
  }
}

struct Reported {
  int number;
  std::uint32_t point;
};

// The failures that happened in a run, each with the failing point that
// reports it.
std::vector<Reported> FailuresThatHappened(const RunRecord& run,
                                           const Facts& facts) {
  const std::vector<Event>& events = run.system.events;
  std::vector<Reported> failures;
  bool first_reading = true;
  bool first_listing = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    const int failure = event.failure;
    switch (event.call) {
      case Call::kIgnoreInterrupts:
        if (failure) failures.push_back({failure, kPointSignals});
        break;
      case Call::kReadClock: {
        const std::uint32_t point =
            first_reading ? kPointClock : kPointLogClock;
        first_reading = false;
        if (failure)
          failures.push_back({failure, point});
        else if (!InSupportedRange(event.clock))
          failures.push_back({kIllegalFunctionCall, point});
        break;
      }
      case Call::kStartOfLocalDay:
        if (failure) failures.push_back({failure, kPointClock});
        break;
      case Call::kListDirectory: {
        const std::uint32_t point =
            first_listing ? kPointDirectorySearch : kPointLogOpen;
        first_listing = false;
        if (failure) failures.push_back({failure, point});
        break;
      }
      case Call::kCopyFile:
        if (FailedForGood(events, i))
          failures.push_back(
              {failure, event.CatchUpCopy() ? kPointCatchUpCopy : kPointCopy});
        break;
      case Call::kSyncDirectory:
        if (failure) failures.push_back({failure, kPointDirectorySync});
        break;
      case Call::kWriteRecordLine:
        if (failure)
          failures.push_back({failure, event.step == Failed::kLogOpen
                                           ? kPointLogOpen
                                       : event.step == Failed::kLogLock ||
                                               event.step == Failed::kLogWrite
                                           ? kPointLogWrite
                                           : kPointLogClose});
        else if (event.text.empty() && AppendOnlyWithMark(run, event.name))
          // The line belongs over the mark, where an append-only log cannot
          // take it: nothing is written.
          failures.push_back({kPathFileAccessError, kPointLogOpen});
        break;
      case Call::kTruncateRecordFile:
        if (failure) failures.push_back({failure, kPointMarker});
        break;
      case Call::kReadRecordTail:
        // A log gone since the listing has no history to read; a preview
        // reads one for its warning alone.
        if (failure && failure != kFileNotFound && !facts.command.preview)
          failures.push_back({failure, kPointHistory});
        break;
      case Call::kWriteConsole:
        if (failure) failures.push_back({failure, kPointConsole});
        if (IsRefusalLine(event)) {
          Features().insert("refused");
          failures.push_back({kPathFileAccessError, kPointCopy});
          failures.push_back({kPathFileAccessError, kPointCatchUpCopy});
        }
        break;
      default:
        break;
    }
  }
  if (facts.runs && facts.today && InSupportedRange(*facts.today)) {
    const int name = NameCheckFailure(CheckName(facts.command.search_name));
    if (name != kNoFailure)
      failures.push_back({name, name == kDeviceUnavailable ? kPointDriveCheck
                                                           : kPointNameCheck});
  }
  return failures;
}

std::string Listed(const std::vector<Reported>& failures) {
  std::string text;
  for (const Reported& failure : failures) {
    char item[32];
    std::snprintf(item, sizeof item, " %d at %04X:%04X", failure.number,
                  failure.point >> 16, failure.point & 0xFFFF);
    text += item;
  }
  return text.empty() ? " none" : text;
}

// 4: standard error holds warnings, and after a failure report one line
// for the failure reported; a valid command line on a day that closes no
// period leaves it empty, so that a cron job stays silent.
void CheckDiagnostics(const RunRecord& run, const Facts& facts,
                      const Reported* reported) {
  const std::string& text = run.system.diagnostics;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    Expect(end != std::string::npos, 4,
           "standard error does not end in a line feed: \"" + Escaped(text) +
               "\"");
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  if (reported) {
    char point[16];
    std::snprintf(point, sizeof point, "%04X:%04X", reported->point >> 16,
                  reported->point & 0xFFFF);
    const std::string where = " (" +
                              std::string(FailureText(reported->number)) +
                              " at " + point + ")\n";
    Expect(!lines.empty() && StartsWith(lines.back(), "kepstamp: ") &&
               !StartsWith(lines.back(), "kepstamp: warning: ") &&
               EndsWith(lines.back(), where),
           4,
           "standard error does not end with the line of the failure "
           "reported (\"" +
               where.substr(0, where.size() - 1) + "\"): \"" + Escaped(text) +
               "\"");
    lines.pop_back();
  }
  for (const std::string& line : lines)
    Expect(StartsWith(line, "kepstamp: warning: "), 4,
           "standard error holds a line that is no warning: \"" +
               Escaped(line) + "\"");
  const bool valid_command =
      facts.runs && facts.command.period != Period::kNone &&
      facts.command.search_name.find(' ') == std::string::npos;
  // The catch-up's warnings (reaching far back, a newest line that records
  // nothing) may be there; no other.
  bool quiet = true;
  for (const std::string& line : lines)
    quiet = quiet && (StartsWith(line, "kepstamp: warning: catching up ") ||
                      StartsWith(line, "kepstamp: warning: the newest line "));
  if (valid_command && !facts.copy_due && !reported)
    Expect(quiet, 4,
           "a valid command line on a day that closes no period wrote to "
           "standard error: \"" +
               Escaped(text) + "\"");
}

// 4: the exit code, the failure report and the prompt.
void CheckReport(const RunRecord& run, const Facts& facts) {
  const std::vector<Event>& events = run.system.events;
  const std::string& console = run.system.console;
  Expect(run.exit_code == kExitNormal || run.exit_code == kExitFailure ||
             (run.exit_code == kExitProblems && facts.runs &&
              facts.command.preview),
         4, "exit code " + std::to_string(run.exit_code));
  int waits = 0;
  for (const Event& event : events) {
    waits += event.call == Call::kWaitForKey ? 1 : 0;
    Features().insert(std::string(CallName(event.call)) +
                      (event.failure ? " failed" : "") +
                      (event.injected ? " injected" : ""));
  }
  const std::vector<Reported> failures = FailuresThatHappened(run, facts);
  const bool prompt = run.exit_code == kExitFailure && run.system.interactive;
  Expect(waits == (prompt ? 1 : 0), 4, "a key was waited for out of place");
  if (run.exit_code != kExitFailure) {
    Expect(console.find(kModule) == std::string::npos, 4,
           "a failure report on a run that exits " +
               std::to_string(run.exit_code));
    Expect(failures.empty(), 4,
           "a run with failures exits " + std::to_string(run.exit_code) +
               "; failures:" + Listed(failures));
    CheckDiagnostics(run, facts, nullptr);
    return;
  }
  Expect(!failures.empty(), 4, "a run exits 255 without a failure");
  std::optional<Reported> matched;
  for (const Reported& failure : failures) {
    const std::string report =
        FormatFailureReport(Failure{failure.number, failure.point}) +
        (prompt ? std::string(kPrompt) : std::string());
    if (EndsWith(console, report)) {
      matched = failure;
      char point[16];
      std::snprintf(point, sizeof point, "%04X:%04X", failure.point >> 16,
                    failure.point & 0xFFFF);
      Features().insert(std::string("report ") + point);
    }
  }
  const std::size_t shown = std::min<std::size_t>(console.size(), 120);
  Expect(matched.has_value(), 4,
         "the report is not one of a failure that happened; the console "
         "ends \"" +
             Escaped(console.substr(console.size() - shown)) +
             "\"; failures:" + Listed(failures));
  CheckDiagnostics(run, facts, &*matched);
}

// 3 and 4: runs that may write nothing, and runs that must print nothing.
void CheckQuietRuns(const RunRecord& run, const Facts& facts) {
  bool wrote = false;
  bool searched = false;
  for (const Event& event : run.system.events) {
    wrote = wrote || Writes(event);
    searched = searched || event.call == Call::kListDirectory ||
               event.call == Call::kReadClock;
  }
  if (!facts.runs) {
    Features().insert("command line ends the run");
    Expect(!wrote && !searched, 4, "a command line that ends the run went on");
    return;
  }
  if (facts.command.preview) {
    Features().insert("preview");
    bool same = run.before.directory == run.system.files.directory;
    for (const auto& [name, id] : run.before.directory)
      same = same &&
             SameContent(run.before.nodes[static_cast<std::size_t>(id)],
                         run.system.files.nodes[static_cast<std::size_t>(id)]);
    Expect(!wrote && same, 6, "the preview wrote");
    return;
  }
  // On such a day only the catch-up writes: its copies, made or refused,
  // and the lines of periods whose copies are all there already.
  bool caught_up = false;
  for (const Event& event : run.system.events)
    caught_up =
        caught_up || (IsCopy(event) && event.CatchUpCopy()) ||
        IsRefusalLine(event) ||
        (event.call == Call::kWriteRecordLine && facts.command.catch_up);
  if (!facts.copy_due)
    Expect(!wrote || caught_up, 3,
           "a run on a day that closes no period wrote, without a catch-up "
           "copy");
  if (run.exit_code != kExitNormal) return;
  for (const Event& event : run.system.events)
    Expect(event.call != Call::kWriteConsole || event.text == kCopiedOntoItself,
           4, "a run that ended well printed \"" + Escaped(event.text) + "\"");
}

// The preview's lines, read back.
struct PreviewLines {
  bool copy_due = false;
  std::vector<std::string> members;
  std::optional<std::string> log_line;
  std::vector<std::string> catch_up;
  std::vector<std::string> problems;  // without their indent
  std::vector<std::string> warnings;  // without their indent
};

std::optional<PreviewLines> ReadPreview(const std::string& console) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < console.size()) {
    const std::size_t end = console.find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(console.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 3 || !StartsWith(lines[0], "File set: ") ||
      !StartsWith(lines[1], "Today: "))
    return std::nullopt;
  PreviewLines preview;
  preview.copy_due =
      lines[1].find(", closes the period: copies as ") != std::string::npos;
  std::size_t at = 2;
  if (lines[at] == "Members:") {
    for (++at; at < lines.size() && StartsWith(lines[at], "  "); ++at)
      preview.members.push_back(lines[at]);
  } else if (lines[at] == "Members: none") {
    ++at;
  } else {
    return std::nullopt;
  }
  if (at < lines.size() && StartsWith(lines[at], "Log line: "))
    preview.log_line = lines[at++].substr(10);
  while (at < lines.size() && StartsWith(lines[at], "Catch-up for ")) {
    for (++at; at < lines.size() && StartsWith(lines[at], "  "); ++at)
      preview.catch_up.push_back(lines[at]);
  }
  if (at < lines.size() &&
      (lines[at] == "Catch-up: none, no period" ||
       lines[at] == "Catch-up: none" ||
       StartsWith(lines[at], "Catch-up: none missed since ") ||
       (StartsWith(lines[at], "Catch-up: none, ") &&
        EndsWith(lines[at], " cannot be read"))))
    ++at;
  if (at < lines.size() && lines[at] == "Problems:") {
    for (++at; at < lines.size() && StartsWith(lines[at], "  "); ++at)
      preview.problems.push_back(lines[at].substr(2));
    if (preview.problems.empty()) return std::nullopt;
  }
  if (at < lines.size() && lines[at] == "Warnings:") {
    for (++at; at < lines.size() && StartsWith(lines[at], "  "); ++at)
      preview.warnings.push_back(lines[at].substr(2));
    if (preview.warnings.empty()) return std::nullopt;
  }
  if (at != lines.size()) return std::nullopt;
  return preview;
}

using NamedCopy = std::pair<std::string, std::string>;  // member, shown target

std::string Listed(const std::vector<NamedCopy>& copies) {
  std::string text;
  for (const NamedCopy& copy : copies)
    text += " " + Quoted(copy.first) + " -> \"" + copy.second + "\"";
  return text.empty() ? " none" : text;
}

// 6: on a copying day, each failure of the run that nothing disturbed
// which the preview can see without writing (a refused copy, a member or
// target that cannot be looked at or is a directory, a record file that is
// a link, no regular file or hard-linked) was listed as a problem, naming
// its file. (The converse does not hold: a copy may replace the other name
// of a hard-linked log, and the run then writes it.)
void CheckProblemsForetellTheRun(const PreviewLines& preview,
                                 const RunRecord& run) {
  auto listed = [&](const std::string& start) {
    for (const std::string& problem : preview.problems)
      if (StartsWith(problem, start)) return true;
    return false;
  };
  if (!preview.problems.empty()) Features().insert("problems listed");
  const std::vector<Event>& events = run.system.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    std::vector<std::string> starts;  // what a problem for it starts with
    if (IsRefusalLine(event)) {
      const std::string line = event.text.substr(12);  // after "Cannot copy "
      const std::size_t to = line.find(" to ");
      starts.push_back(line.substr(0, to) + " -> " + line.substr(to + 4));
      starts.back().pop_back();  // its line feed
    } else if (IsCopy(event) && FailedForGood(events, i)) {
      starts = {ShownName(event.name) + " ", ShownName(event.target) + " "};
    } else if ((event.call == Call::kWriteRecordLine ||
                event.call == Call::kTruncateRecordFile) &&
               (event.reason == "not a regular file" ||
                event.reason == "the file has another hard link" ||
                event.reason == "Bad message")) {
      starts = {ShownName(event.name) + " "};
    } else {
      continue;
    }
    bool found = false;
    for (const std::string& start : starts) found = found || listed(start);
    Expect(found, 6,
           "the run failed where the preview could see it, and it listed no "
           "problem starting \"" +
               Escaped(starts.front()) + "\"");
  }
}

// The calls of a run, one a line, for the report of a broken invariant.
std::string CallsOf(const SimulatedSystem& system) {
  std::string text;
  for (const Event& event : system.events) {
    char line[96];
    std::snprintf(line, sizeof line, "  %s", CallName(event.call));
    text += line;
    if (!event.name.empty()) text += " " + Quoted(event.name);
    if (!event.target.empty()) text += " -> " + Quoted(event.target);
    if (IsCopy(event))
      text += std::string(event.CatchUpCopy() ? " (catch-up)" : "") +
              " status " + std::to_string(static_cast<int>(event.status));
    if (event.call == Call::kReadClock && event.failure == kNoFailure) {
      std::snprintf(line, sizeof line, " %04d-%02d-%02d %02d:%02d:%02d",
                    event.clock.year, event.clock.month, event.clock.day,
                    event.clock.hour, event.clock.minute, event.clock.second);
      text += line;
    }
    if (event.call == Call::kListDirectory)
      text += " " + std::to_string(event.listing.size()) + " entries";
    if (!event.text.empty()) text += " \"" + Escaped(event.text) + "\"";
    if (event.failure != kNoFailure)
      text += " failed " + std::to_string(event.failure) +
              (event.injected ? " (injected)" : "");
    text += "\n";
  }
  return text;
}

}  // namespace

void SetSituationText(const std::string* text) { situation_text = text; }

void Expect(bool holds, int invariant, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "\nwhole-run invariant %d broken: %s\nsituation:\n%s",
               invariant, what.c_str(),
               situation_text ? situation_text->c_str() : "  (unknown)\n");
  if (run_checked) {
    std::fprintf(stderr, "the run (\"%s\"):\n%s",
                 Escaped(run_checked->command_text).c_str(),
                 CallsOf(*run_checked).c_str());
  }
  std::abort();
}

std::set<std::string>& Features() {
  static std::set<std::string> features;
  return features;
}

void CheckRun(const RunRecord& run) {
  run_checked = &run.system;
  const Facts facts = FactsOf(run);
  CheckNames(run);
  CheckFiles(run);
  CheckCopies(run, facts);
  CheckRecords(run, facts);
  CheckCopyLines(run);
  CheckReport(run, facts);
  CheckQuietRuns(run, facts);
}

void CheckPreviewMatchesRun(const RunRecord& preview, const RunRecord& run) {
  run_checked = &run.system;
  const Facts facts = FactsOf(preview);
  if (preview.exit_code == kExitFailure || !facts.runs || !facts.today) return;
  const std::optional<PreviewLines> lines = ReadPreview(preview.system.console);
  Expect(lines.has_value(), 6,
         "the preview's lines are not in their layout: \"" +
             Escaped(preview.system.console) + "\"");
  Expect(preview.exit_code ==
             (lines->problems.empty() && lines->warnings.empty() ? 0 : 1),
         6,
         "the preview exits " + std::to_string(preview.exit_code) + " with " +
             std::to_string(lines->problems.size()) + " problems listed");
  Expect(lines->copy_due == facts.copy_due, 6,
         "the preview is wrong about whether today closes the period");

  std::vector<std::string> members;
  for (const Event& event : preview.system.events) {
    if (event.call != Call::kListDirectory) continue;
    for (const DirectoryEntry& entry : event.listing)
      if (IsMemberName(entry.name, facts.command.search_name))
        members.push_back(entry.name);
    break;
  }
  Expect(lines->members.size() == members.size(), 6,
         "the preview shows " + std::to_string(lines->members.size()) +
             " member lines for " + std::to_string(members.size()) +
             " members");
  std::vector<NamedCopy> copies;
  std::vector<NamedCopy> refusals;  // member, reason
  const std::vector<std::string> reasons = RefusalReasons();
  for (std::size_t k = 0; k < members.size(); ++k) {
    const std::string shown = "  " + ShownName(members[k]);
    const std::string& line = lines->members[k];
    Expect(StartsWith(line, shown), 6,
           "the preview's member line \"" + Escaped(line) + "\" is not for " +
               Quoted(members[k]));
    const std::string rest = line.substr(shown.size());
    if (StartsWith(rest, " -> ")) {
      copies.emplace_back(members[k], rest.substr(4));
      continue;
    }
    Expect(StartsWith(rest, ": not copied, "), 6,
           "the preview's member line \"" + Escaped(line) + "\" is unreadable");
    const std::string reason = rest.substr(14);
    for (const std::string& refusal : reasons)
      if (reason == refusal) refusals.emplace_back(members[k], reason);
  }

  std::vector<NamedCopy> to_be_made;
  for (const std::string& line : lines->catch_up) {
    std::optional<std::string> member;
    for (const std::string& name : members)
      if (StartsWith(line, "  " + ShownName(name) + " -> ") &&
          (!member || ShownName(name).size() > ShownName(*member).size()))
        member = name;
    Expect(member.has_value(), 6,
           "the catch-up line \"" + Escaped(line) + "\" names no member");
    const std::string rest = line.substr(6 + ShownName(*member).size());
    const std::size_t colon = rest.find(": ");
    Expect(colon != std::string::npos, 6,
           "the catch-up line \"" + Escaped(line) + "\" is unreadable");
    const std::string decision = rest.substr(colon + 2);
    if (decision == "to be made" || StartsWith(decision, "to be made again"))
      to_be_made.emplace_back(*member, rest.substr(0, colon));
  }
  for (std::size_t a = 0; a < to_be_made.size(); ++a)
    for (std::size_t b = a + 1; b < to_be_made.size(); ++b)
      Expect(!SameDosName(to_be_made[a].second, to_be_made[b].second), 6,
             "/P /C promises two catch-up copies into one target:" +
                 Listed(to_be_made));

  // The run itself, when nothing disturbed it.
  if (run.system.injection_hit || run.system.raced ||
      run.system.changes_made > 0 || FactsOf(run).command.preview)
    return;
  Features().insert("preview compared");
  const std::vector<Event>& events = run.system.events;
  if (facts.copy_due) {
    CheckProblemsForetellTheRun(*lines, run);
    std::vector<NamedCopy> made;
    for (const Event& event : events) {
      if (!IsCopy(event) || event.CatchUpCopy()) continue;
      const NamedCopy copy(event.name, ShownName(event.target));
      if (made.empty() || made.back() != copy) made.push_back(copy);
    }
    Expect(made == copies, 6,
           "/P names other copies than the run makes; /P:" + Listed(copies) +
               "; the run:" + Listed(made));
    for (const NamedCopy& refusal : refusals) {
      bool shown = false;
      for (const Event& event : events)
        shown =
            shown ||
            (IsRefusalLine(event) &&
             StartsWith(event.text,
                        "Cannot copy " + ShownName(refusal.first) + " to ") &&
             EndsWith(event.text, ": " + refusal.second + "\n"));
      Expect(shown, 6,
             "/P names a refusal of " + Quoted(refusal.first) +
                 " that the run does not make");
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event& event = events[i];
      const std::optional<DateTime> reading = ReadingBefore(events, i);
      if (!LineWritten(event) || !reading ||
          reading->year != facts.today->year ||
          reading->month != facts.today->month ||
          reading->day != facts.today->day ||
          reading->hour != facts.today->hour ||
          reading->minute != facts.today->minute ||
          event.text != FormatLogLine(facts.command.search_name,
                                      facts.today_base, *reading) +
                            "\r\n")
        continue;
      Expect(lines->log_line ==
                 ShownName(event.text.substr(0, event.text.size() - 2)),
             6, "/P shows another log line than the run writes");
    }
  }
  if (!facts.catch_ups.empty()) {
    // A log that is a member of its own set (the set KEPSTAMP) is changed
    // by each caught-up period's line: the later periods' copies of it are
    // then rightly not made, which the preview cannot know.
    auto of_other_members = [](std::vector<NamedCopy> named) {
      named.erase(std::remove_if(named.begin(), named.end(),
                                 [](const NamedCopy& copy) {
                                   return IsRecordFileName(copy.first);
                                 }),
                  named.end());
      return named;
    };
    std::vector<NamedCopy> made;
    for (const Event& event : events)
      if (Made(event) && event.CatchUpCopy())
        made.emplace_back(event.name, ShownName(event.target));
    made = of_other_members(made);
    to_be_made = of_other_members(to_be_made);
    // A period refused stops the catch-up: the run then makes the first of
    // them, oldest first; else all.
    const bool first_ones =
        made.size() <= to_be_made.size() &&
        std::equal(made.begin(), made.end(), to_be_made.begin());
    Expect(first_ones && (run.exit_code != 0 || made == to_be_made), 6,
           "/P /C names other catch-up copies than the run makes; /P:" +
               Listed(to_be_made) + "; the run:" + Listed(made));
  }
}

}  // namespace kepstamp::fuzz
