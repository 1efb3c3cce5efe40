// The invariants of a whole run that look at what happened to the files:
// what was named, what changed, the copies made, the lines and the marker,
// and the runs that must stay quiet. The completeness and the report, the
// flushes and the preview have files of their own.
#include "tests/fuzz/whole_run_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/shown_name.h"
#include "tests/fuzz/oracle_log.h"
#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_expectation.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

constexpr std::string_view kCopiedOntoItself =
    "File cannot be copied onto itself\n";

std::function<std::string()> situation_text;
const SimulatedSystem* run_checked = nullptr;  // its calls go in the report

bool IsRecordFile(std::string_view name) {
  return oracle::IsLogName(name) || oracle::IsMarkerName(name);
}

// 1: only plain names of the directory are asked for.
void CheckNames(const RunRecord& run) {
  for (const Event& event : run.system.events) {
    switch (event.call) {
      case Call::kCopyFile:
        ExpectThat(IsPlainName(event.target), 1, [&] {
          return "a copy's target is no plain name: " + Quoted(event.target);
        });
        [[fallthrough]];
      case Call::kModificationTime:
      case Call::kWriteRecordLine:
      case Call::kTruncateRecordFile:
        ExpectThat(IsPlainName(event.name), 1, [&] {
          return std::string(CallName(event.call)) +
                 " asked for a name that is no plain name: " +
                 Quoted(event.name);
        });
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
  for (const auto& entry : before.outside) {
    const auto& path = entry.first;
    const auto& id = entry.second;
    if (changing && *changing == id) continue;
    auto now = after.outside.find(path);
    ExpectThat(now != after.outside.end() && now->second == id &&
                   SameContent(before.nodes[static_cast<std::size_t>(id)],
                               after.nodes[static_cast<std::size_t>(id)]),
               1, [&] {
                 return "the file " + path + " outside the directory changed";
               });
  }
  std::vector<std::string> copied;
  std::vector<std::string> records;  // the names written as record files
  for (const Event& event : run.system.events) {
    if (Made(event)) copied.push_back(event.target);
    if (event.call == Call::kWriteRecordLine ||
        event.call == Call::kTruncateRecordFile)
      records.push_back(event.name);
  }
  // A case-blind directory knows a name in any case.
  auto among = [&](const std::vector<std::string>& names,
                   const std::string& name) {
    for (const std::string& one : names)
      if (one == name || (after.case_blind && oracle::SameName(one, name)))
        return true;
    return false;
  };
  for (const auto& entry : before.directory) {
    const auto& name = entry.first;
    const auto& id = entry.second;
    // An old copy that /K:n removed is checked with the removals (10).
    if (Raced(run, name) || RemovedByTheRun(run, name)) continue;
    const std::optional<NodeId> now = after.Find(name);
    ExpectThat(now.has_value(), 1,
               [&] { return Quoted(name) + " is gone from the directory"; });
    if (*now != id) {
      ExpectThat(among(copied, name), 1, [&] {
        return Quoted(name) + " was replaced, and not by a copy";
      });
      continue;
    }
    const Node& was = before.nodes[static_cast<std::size_t>(id)];
    const Node& is = after.nodes[static_cast<std::size_t>(id)];
    if (SameContent(was, is) || (changing && *changing == id)) continue;
    ExpectThat(among(records, name) && IsRecordFile(name), 1, [&] {
      return Quoted(name) + " changed, and it is no record file";
    });
    // A copy may have taken the other name away first.
    ExpectThat(after.LinkCount(id) == 1, 1, [&] {
      return "a record file with another hard link was written: " +
             Quoted(name);
    });
    ExpectThat(was.type == NodeType::kRegular, 1, [&] {
      return "a record file that is no regular file was written: " +
             Quoted(name);
    });
    ExpectThat(was.mode == is.mode && was.owner == is.owner &&
                   was.group == is.group && was.access_list == is.access_list,
               1, [&] {
                 return "a record file's mode or owner changed: " +
                        Quoted(name);
               });
  }
  for (const auto& entry : after.directory) {
    const auto& name = entry.first;
    if (before.Find(name) || Raced(run, name) || among(copied, name)) continue;
    const bool record_made = among(records, name) &&
                             (name == "Kepstamp.log" || name == "Kepstamp.run");
    ExpectThat(record_made, 4, [&] {
      return Quoted(name) + " was left in the directory, which no rule makes";
    });
    ExpectThat(SpellingsBefore(run, name).empty(), 4, [&] {
      return "a record file was made beside another spelling of it: " +
             Quoted(name);
    });
  }
}

// 2 and 5: every copy asked for, and every copy made.
void CheckCopies(const RunRecord& run, const oracle::Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  const FileSystem& after = run.system.files;
  const std::string& search = expected.command.search_name;
  std::map<std::string, std::string> sources[2];  // by target, per phase
  std::map<std::string, std::size_t> last_made;   // by target
  std::set<std::string> records;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].call == Call::kWriteRecordLine)
      records.insert(events[i].name);
    if (Made(events[i])) last_made[events[i].target] = i;
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& copy = events[i];
    if (!IsCopy(copy)) continue;
    const bool catch_up = copy.CatchUpCopy();
    const std::string phase = catch_up ? "catch-up " : "";
    const auto placed = sources[catch_up ? 0 : 1].emplace(
        oracle::Upper(copy.target), copy.name);
    const auto first = placed.first;
    const bool fresh = placed.second;
    ExpectThat(fresh || first->second == copy.name, 2, [&] {
      return "two members went to one " + phase +
             "target: " + Quoted(first->second) + " and " + Quoted(copy.name) +
             " to " + Quoted(copy.target);
    });
    ExpectThat(
        oracle::IsMember(copy.name, search) && oracle::IsCopied(copy.name), 2,
        [&] {
          return "a copy of a file that is no copied member: " +
                 Quoted(copy.name);
        });
    const std::optional<NodeId> member = BeforeRace(run, copy.name);
    ExpectThat(member.has_value() || Raced(run, copy.name), 2, [&] {
      return "a copy of a file the directory did not hold: " +
             Quoted(copy.name);
    });
    std::optional<std::size_t> end;
    // A catch-up copy replaces only the set's own copy, that the oracle
    // says is made again.
    bool made_again = false;
    if (catch_up) {
      end = MissedEndOf(expected, copy);
      if (end)
        for (const oracle::MemberFate& fate : expected.missed[*end].plan)
          made_again = made_again || (fate.fate == oracle::Fate::kMakeAgain &&
                                      fate.member == copy.name);
      ExpectThat(
          end.has_value() && (!copy.conditions.replace_target || made_again), 5,
          [&] {
            return "a catch-up copy not bound to the end of a missed "
                   "period end's day, or allowed to replace: " +
                   Quoted(copy.name) + " to " + Quoted(copy.target);
          });
      if (made_again) Features().insert("a catch-up copy made again");
      const std::string& base = expected.missed[*end].base;
      ExpectThat(
          oracle::SameName(copy.target, oracle::TargetName(base, copy.name)), 5,
          [&] {
            return "a catch-up copy not under its period end's name " +
                   Quoted(base) + ": " + Quoted(copy.name) + " to " +
                   Quoted(copy.target);
          });
      if (*end > 0) Features().insert("catch-up of a second period");
    } else {
      const std::string& base = expected.todays_base;
      ExpectThat(
          !base.empty() && oracle::SameName(copy.target, oracle::TargetName(
                                                             base, copy.name)),
          2, [&] {
            return "a copy not under today's name: " + Quoted(copy.name) +
                   " to " + Quoted(copy.target);
          });
      ExpectThat(expected.copy_due && !expected.command.preview, 3, [&] {
        return "a copy on a day that closes no period: " + Quoted(copy.name);
      });
    }
    if (!Made(copy)) continue;

    ExpectThat(!oracle::IsMember(copy.target, search), 2, [&] {
      return "a copy took a member's name: " + Quoted(copy.name) + " to " +
             Quoted(copy.target);
    });
    const std::vector<std::string> spellings =
        SpellingsBefore(run, copy.target);
    if (catch_up) {
      Features().insert("catch-up copy made");
      ExpectThat(!copy.replaced || made_again, 5, [&] {
        return "the catch-up replaced an existing file: " + Quoted(copy.target);
      });
      ExpectThat(spellings.empty() || made_again, 5, [&] {
        return "the catch-up made " + Quoted(copy.target) +
               " where a copy of that name was";
      });
      ExpectThat(copy.copied.modified < expected.missed[*end].closed_at, 5,
                 [&] {
                   return "the catch-up copied " + Quoted(copy.name) +
                          ", changed after the period end";
                 });
    } else {
      ExpectThat(spellings.empty() || run.before.Find(copy.target).has_value(),
                 2, [&] {
                   return "a second spelling of a target was made: " +
                          Quoted(copy.target);
                 });
    }
    if (member && records.count(copy.name) == 0 && Rewritten(run) != member)
      ExpectThat(SameContent(copy.copied,
                             after.nodes[static_cast<std::size_t>(*member)]),
                 2, [&] {
                   return "the copy of " + Quoted(copy.name) +
                          " was taken from other data than the member's";
                 });
    // A catch-up copy older than the period ends kept may go at once.
    if (last_made[copy.target] != i || records.count(copy.target) != 0 ||
        RemovedByTheRun(run, copy.target))
      continue;
    const std::optional<NodeId> now = after.Find(copy.target);
    ExpectThat(now.has_value(), 2, [&] {
      return "a copy made is not there: " + Quoted(copy.target);
    });
    const Node& made = after.nodes[static_cast<std::size_t>(*now)];
    const Node& from = copy.copied;
    ExpectThat(made.type == NodeType::kRegular && made.data == from.data &&
                   made.has_holes == from.has_holes &&
                   made.mode == (from.mode & 0777) &&
                   made.owner == from.owner && made.group == from.group &&
                   made.modified == from.modified &&
                   made.access_list == from.access_list,
               2, [&] {
                 return "the copy " + Quoted(copy.target) +
                        " differs from its member " + Quoted(copy.name);
               });
  }

  // A member that changed while it was copied is copied again from the
  // start, three times in all before that copy fails.
  std::size_t attempts = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!IsCopy(events[i])) continue;
    // A copy made again for want of a free file is no try of its own.
    if (events[i].failure == kTooManyFiles && TriedAgain(events, i)) continue;
    ++attempts;
    if (TriedAgain(events, i)) continue;
    const bool gave_up = events[i].status == CopyOutcome::kChangedWhileCopied;
    if (attempts > 1) Features().insert("copied again");
    ExpectThat(attempts <= 3 && (!gave_up || attempts == 3), 2, [&] {
      return "the copy of " + Quoted(events[i].name) +
             " that changed was tried " + std::to_string(attempts) +
             " times, not 3 in all";
    });
    attempts = 0;
  }
}

// 4: every copy that failed is named on a line of its own, with a reason,
// and a member that is its own copy says so: in the copies' order, within
// their copy loop (a batch's lines come once the batch is finished, after
// copies made behind them).
void CheckCopyLines(const RunRecord& run) {
  const std::vector<Event>& events = run.system.events;
  for (std::size_t start = 0; start < events.size();) {
    if (!IsCopy(events[start])) {
      ++start;
      continue;
    }
    // One copy loop: its copies and the console's lines among and after
    // them.
    std::size_t end = start;
    while (end < events.size() &&
           (IsCopy(events[end]) || events[end].call == Call::kWriteConsole))
      ++end;
    std::size_t line = start;  // the next console line to match
    for (std::size_t i = start; i < end; ++i) {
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
      for (; line < end && !named; ++line) {
        const std::string& text = events[line].text;
        named = events[line].call == Call::kWriteConsole &&
                (failed ? StartsWith(text, expected) &&
                              text.size() > expected.size() + 1 &&
                              EndsWith(text, "\n")
                        : text == expected);
      }
      ExpectThat(named, 4, [&] {
        return (failed ? "a failed copy of " : "the copy onto itself of ") +
               Quoted(copy.name) +
               " is not named on the console in the copies' order";
      });
    }
    start = end;
  }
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
      if (oracle::SameName(entry.name, usual)) found.push_back(entry.name);
    break;
  }
  bool usual_found = false;
  bool name_found = false;
  for (const std::string& spelling : found) {
    usual_found = usual_found || spelling == usual;
    name_found = name_found || spelling == name;
  }
  const bool right = found.empty() || usual_found ? name == usual : name_found;
  ExpectThat(right, 3, [&] {
    return "the record file " + Quoted(name) + " is not the " +
           std::string(usual) + " that the listing found";
  });
}

// The base a log line names: "NAME was Copied to BASE on ...".
std::string BaseOfLine(const std::string& line, const std::string& search) {
  const std::string start = search + " was Copied to ";
  if (!StartsWith(line, start)) return "";
  const std::size_t on = line.find(" on ", start.size());
  return on == std::string::npos ? ""
                                 : line.substr(start.size(), on - start.size());
}

// What the copies of each period did, gathered once for all its lines.
struct PeriodCopies {
  std::optional<std::size_t> last;    // the last copy's call
  std::optional<std::size_t> failed;  // one that failed for good
  bool made = false;
};

struct CopiesByPeriod {
  std::vector<PeriodCopies> missed;  // by missed period end
  PeriodCopies today;
  std::optional<std::size_t> first_of_today;
  std::vector<std::size_t> refusals;  // the console lines that refuse
};

CopiesByPeriod GatherCopies(const RunRecord& run,
                            const oracle::Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  CopiesByPeriod copies;
  copies.missed.resize(expected.missed.size());
  for (std::size_t j = 0; j < events.size(); ++j) {
    const Event& event = events[j];
    if (IsRefusalLine(event)) copies.refusals.push_back(j);
    if (!IsCopy(event)) continue;
    PeriodCopies* period = &copies.today;
    if (event.CatchUpCopy()) {
      const std::optional<std::size_t> end = MissedEndOf(expected, event);
      if (!end) continue;  // CheckCopies says so
      period = &copies.missed[*end];
    } else if (!copies.first_of_today) {
      copies.first_of_today = j;
    }
    period->last = j;
    if (FailedForGood(events, j) && !period->failed) period->failed = j;
    period->made = period->made || Made(event);
  }
  return copies;
}

// 3: the copies of one period, all made and all before its line; end is
// the caught-up one's index, none for today's.
void CheckCopiesBeforeLine(const RunRecord& run,
                           const oracle::Expectation& expected,
                           const CopiesByPeriod& copies, std::size_t line,
                           std::optional<std::size_t> end) {
  const std::vector<Event>& events = run.system.events;
  const bool catch_up = end.has_value();
  const std::string& base =
      catch_up ? expected.missed[*end].base : expected.todays_base;
  const std::string what = catch_up ? "the catch-up line" : "today's line";
  const PeriodCopies& period = catch_up ? copies.missed[*end] : copies.today;
  ExpectThat(!period.last || *period.last < line, 3, [&] {
    return what + " came before a copy of its period: " +
           Quoted(events[period.last.value_or(0)].name);
  });
  ExpectThat(!period.failed, 3, [&] {
    return what + " was written though the copy of " +
           Quoted(events[period.failed.value_or(0)].name) + " failed";
  });
  if (catch_up) {
    // Without a copy made, only a missed period end whose copies are all
    // there, made from the members as they are.
    bool all_there = !expected.missed[*end].completion;
    bool one_there = false;
    for (const oracle::MemberFate& fate : expected.missed[*end].plan) {
      one_there = one_there || fate.fate == oracle::Fate::kMadeAlready;
      all_there = all_there && (fate.fate == oracle::Fate::kMadeAlready ||
                                fate.fate == oracle::Fate::kChangedAfter);
    }
    Expect(period.made || (all_there && one_there), 3,
           "a catch-up line without a catch-up copy, its copies not all there");
    if (!period.made) Features().insert("a catch-up line of copies there");
    Expect(!copies.first_of_today || *copies.first_of_today > line, 3,
           "the catch-up line came after today's copies");
  }
  const std::string refused_target =
      " TO " + oracle::Upper(ShownName(base)) + ".";
  for (std::size_t j : copies.refusals)
    if (j < line &&
        oracle::Upper(events[j].text).find(refused_target) != std::string::npos)
      ExpectThat(false, 3, [&] {
        return what + " was written though a copy was refused: " +
               Escaped(events[j].text);
      });
}

// 3: the record lines, the marker, and the log's bytes.
void CheckRecords(const RunRecord& run, const oracle::Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  const std::string& search = expected.command.search_name;
  std::optional<std::size_t> last_catch_up_line;  // its period end's index
  std::optional<std::size_t> last_line;           // the call of the last
  bool line_failed = false;
  int markers = 0;
  bool todays_line = false;
  std::map<std::string, std::string> logs;  // the bytes each log must hold
  const CopiesByPeriod copies = GatherCopies(run, expected);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    if (event.call == Call::kTruncateRecordFile) {
      CheckRecordName(events, i, "Kepstamp.run");
      // Once a run, after its last line: none after a line that failed.
      ++markers;
      Expect(last_line.has_value() && !line_failed, 3,
             "the marker was recreated without a line before it, or after "
             "one that failed");
      Expect(markers == 1, 3, "the marker was recreated twice");
      continue;
    }
    if (event.call != Call::kWriteRecordLine) continue;

    CheckRecordName(events, i, "Kepstamp.log");
    if (logs.count(event.name) == 0) {
      const std::optional<NodeId> was = BeforeRace(run, event.name);
      logs[event.name] =
          was ? run.before.nodes[static_cast<std::size_t>(*was)].data : "";
    }
    if (!LineWritten(event)) {
      line_failed = true;
      // An append-only log cannot be taken back: a line that it took before
      // a failure stays at its end. Any other log is put back as it was.
      if (!event.text.empty() && AppendOnly(run, event.name))
        logs[event.name] += event.text;
      continue;
    }

    const std::optional<DateTime> reading = ReadingBefore(events, i);
    Expect(reading.has_value(), 3, "a log line without a clock reading");
    const std::string base = BaseOfLine(event.text, search);
    std::optional<std::size_t> end;
    for (std::size_t k = 0; k < expected.missed.size(); ++k)
      if (base == expected.missed[k].base) end = k;
    const bool today =
        !end && !expected.todays_base.empty() && base == expected.todays_base;
    ExpectThat(
        (today || end) && event.text == oracle::LogLine(search, base, *reading),
        3, [&] {
          return "the log line \"" + Escaped(event.text) +
                 "\" is not one the oracle gives";
        });
    if (end) {
      Features().insert("catch-up line");
      Expect(!todays_line, 3, "a catch-up line after today's");
      Expect(!last_catch_up_line || *last_catch_up_line < *end, 5,
             "the catch-up lines are not in date order, or one came twice");
      last_catch_up_line = end;
    } else {
      Features().insert("today's line");
      Expect(expected.copy_due && !expected.command.preview, 3,
             "a line for today on a day that closes no period");
      Expect(!todays_line, 3, "two lines for today");
      todays_line = true;
    }
    CheckCopiesBeforeLine(run, expected, copies, i, end);
    last_line = i;

    std::string& log = logs[event.name];
    const std::string with = oracle::WithLine(log, event.text);
    if (with.size() != log.size() + event.text.size())
      Features().insert("line over an end mark");
    log = with;
  }
  // A run that ended well recreated the marker after its last line.
  if (run.exit_code == kExitNormal && last_line && !expected.command.preview) {
    bool marker_after = false;
    for (std::size_t j = *last_line + 1; j < events.size(); ++j)
      marker_after =
          marker_after || events[j].call == Call::kTruncateRecordFile;
    Expect(marker_after, 3, "the marker was not recreated after the last line");
  }
  for (const auto& entry : logs) {
    const auto& name = entry.first;
    const auto& bytes = entry.second;
    const std::optional<NodeId> now = run.system.files.Find(name);
    if (!now) continue;  // a link or nothing there: nothing was written
    const Node& log = run.system.files.nodes[static_cast<std::size_t>(*now)];
    const bool rewritten = Rewritten(run) == now;
    if (log.type != NodeType::kRegular || rewritten) continue;
    ExpectThat(log.data == bytes, 3, [&] {
      return "the log " + Quoted(name) +
             " is not its old bytes with the lines where the rule puts "
             "them: \"" +
             Escaped(log.data.size() > 400
                         ? "..." + log.data.substr(log.data.size() - 400)
                         : log.data) +
             "\"";
    });
  }
}

// 3 and 4: runs that may write nothing, and runs that must print nothing.
void CheckQuietRuns(const RunRecord& run, const oracle::Expectation& expected) {
  bool wrote = false;
  bool searched = false;
  for (const Event& event : run.system.events) {
    wrote = wrote || Writes(event);
    searched = searched || event.call == Call::kListDirectory ||
               event.call == Call::kReadClock;
  }
  if (!expected.command.runs) {
    Features().insert("command line ends the run");
    Expect(!wrote && !searched, 4, "a command line that ends the run went on");
    return;
  }
  if (expected.command.preview) {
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
  // and the line of a period end whose copies are all there.
  bool caught_up = false;
  for (const Event& event : run.system.events)
    caught_up =
        caught_up || (IsCopy(event) && event.CatchUpCopy()) ||
        IsRefusalLine(event) ||
        (event.call == Call::kWriteRecordLine && expected.command.catch_up);
  if (!expected.copy_due)
    Expect(!wrote || caught_up, 3,
           "a run on a day that closes no period wrote, without a catch-up "
           "copy");
  if (run.exit_code != kExitNormal) return;
  for (const Event& event : run.system.events)
    ExpectThat(
        event.call != Call::kWriteConsole || event.text == kCopiedOntoItself, 4,
        [&] {
          return "a run that ended well printed \"" + Escaped(event.text) +
                 "\"";
        });
}

}  // namespace

void SetSituationText(std::function<std::string()> describe) {
  situation_text = std::move(describe);
}

void SetRunChecked(const SimulatedSystem* system) { run_checked = system; }

void Expect(bool holds, int invariant, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "\nwhole-run invariant %d broken: %s\nsituation:\n%s",
               invariant, what.c_str(),
               situation_text ? situation_text().c_str() : "  (unknown)\n");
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

void CheckRun(const RunRecord& run, const oracle::Expectation& expected) {
  SetRunChecked(&run.system);
  CheckNames(run);
  CheckFiles(run);
  CheckCopies(run, expected);
  CheckRecords(run, expected);
  CheckCopyLines(run);
  CheckCompleteness(run, expected);
  CheckFlushes(run);
  CheckOldCopies(run, expected);
  CheckQuietRuns(run, expected);
  NoteWaypoints(run, expected);
}

}  // namespace kepstamp::fuzz
