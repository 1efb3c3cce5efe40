// 10: with /K:n, a run removes only the set's old copies, by every condition
// the README gives, and only after a copying run that made a copy, wrote
// its line and marker and failed nowhere; the preview lists the old copies
// in the README's words, and exactly those the run then removes.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/shown_name.h"
#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/oracle_old_copies.h"
#include "tests/fuzz/oracle_preview.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

using oracle::Day;

// Holds a run's removals, and the preview's list of them, against rules worked out afresh from the
// directory, the log's bytes and the oracle's expectation. CheckOldCopies judges a run by its
// events. CheckOldCopyLines reads the preview's section from an offset in the console text and
// hands back the names listed, which CheckRemovalsAsPreviewed compares with what the run removed.
// The first two share NamedAsOldCopy, which looks at the name alone; IsCopyOf adds type and time
// for files at hand. Later steps lean on earlier checks, so their order matters.
std::string Slashed(const Day& day) {
  DateTime when;
  when.year = day.year;
  when.month = day.month;
  when.day = day.day;
  return oracle::SlashedDate(when);
}

// The lines of the log as it was before the run: the one spelt
// Kepstamp.log, or the first of its other spellings.
std::vector<oracle::LoggedLine> LinesOfTheLog(const FileSystem& before) {
  std::optional<NodeId> log;
  for (const auto& [name, id] : before.directory) {
    if (name == "Kepstamp.log") {
      log = id;
      break;
    }
    // The loop goes on after a first match, since the exact spelling may still follow and takes
    // precedence.
    if (!log && oracle::IsLogName(name)) log = id;
  }
  if (!log) return {};
  const Node& node = before.nodes[static_cast<std::size_t>(*log)];
  // A log name held by anything but a regular file counts as no log, and so names no sets.
  if (node.type != NodeType::kRegular) return {};
  return oracle::LoggedLines(node.data);
}

// Cuts at the first dot, so "A.B.C" gives "A"; a name without a dot is returned whole, as substr
// takes npos for the rest.
std::string BaseOf(const std::string& name) {
  return name.substr(0, name.find('.'));
}

// The period end of which a name is an old copy by its name alone: one of
// the set's copy names, no record file, not named for a set of the log
// (its base that set's name), and no name another set of the log could
// give its copies.
std::optional<Day> NamedAsOldCopy(const std::string& name,
                                  const oracle::Expectation& expected,
                                  const Day& day,
                                  const std::vector<std::string>& logged) {
  const oracle::Command& command = expected.command;
  if (oracle::IsLogName(name) || oracle::IsMarkerName(name))
    return std::nullopt;
  // The day passed in is the one the name is judged on: today for a run, the copying day for a
  // preview.
  const std::optional<Day> end =
      oracle::CopyDay(name, command.search_name, command.period, day);
  if (!end) return std::nullopt;
  const std::string base = BaseOf(name);
  for (const std::string& set : logged)
    if (oracle::SameName(base, set)) return std::nullopt;
  if (oracle::AnotherSetsBase(base, logged, command.search_name))
    return std::nullopt;
  return end;
}

// A copy of its period end: a regular file or a link, modified before the
// end of that day.
bool IsCopyOf(const Node& node, const Day& end, const SimulatedSystem& system) {
  if (node.type != NodeType::kRegular && node.type != NodeType::kSymlink)
    return false;
  // The bound is the midnight that opens the following day, and it is exclusive: for an end of
  // March 31 a file modified at 00:00 on April 1 is no copy of it. The simulated machine works out
  // that midnight, so its clock rules apply.
  DateTime next;
  const Day after = oracle::NextDay(end);
  next.year = after.year;
  next.month = after.month;
  next.day = after.day;
  return node.modified < system.MidnightOf(next);
}

}  // namespace

// Works in two stages. Merely asking to remove a file, even in vain, requires a copying run with
// /K:n that has done its work; what was in fact removed is then judged name by name.
void CheckOldCopies(const RunRecord& run, const oracle::Expectation& expected) {
  const std::vector<Event>& events = run.system.events;
  std::optional<std::size_t> first;
  std::vector<std::size_t> removals;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].call != Call::kRemoveFile) continue;
    if (!first) first = i;
    if (events[i].removed) removals.push_back(i);
  }
  if (!first) return;
  const oracle::Command& command = expected.command;
  Expect(command.keep > 0 && !command.preview, 10,
         "a run without /K:n, or a preview, asked to remove a file");
  Expect(run.exit_code == kExitNormal, 10,
         "a run that failed asked to remove a file");
  Expect(expected.copy_due, 10,
         "a run on a day that closes no period asked to remove a file");
  bool made_today = false;
  std::optional<std::size_t> todays_line;
  std::optional<std::size_t> marker;
  // Only calls before the first removal count, so a copy, line or marker that came later cannot
  // justify it.
  for (std::size_t i = 0; i < *first; ++i) {
    const Event& event = events[i];
    made_today =
        made_today || (IsCopy(event) && !event.CatchUpCopy() && Made(event));
    // The words and spaces on both sides of the base make it match whole: a longer base that
    // begins with today's does not pass for it.
    if (event.call == Call::kWriteRecordLine && LineWritten(event) &&
        event.text.find(" was Copied to " + expected.todays_base + " on ") !=
            std::string::npos)
      todays_line = i;
    // The marker counts only once today's line has been seen. Line at 7, marker at 9 and removal
    // at 12 pass; with the marker at 5 and the line at 7, no marker is recorded.
    if (event.call == Call::kTruncateRecordFile &&
        event.failure == kNoFailure && todays_line)
      marker = i;
  }
  Expect(made_today, 10, "old copies went on a run that made no copy today");
  Expect(todays_line && marker, 10,
         "old copies went before today's line and marker were written");
  if (removals.empty()) return;
  Features().insert("old copies removed");

  // The directory as the removal found it: as the run left it, and each
  // name it removed.
  std::vector<std::pair<std::string, const Node*>> found;
  for (const auto& [name, id] : run.system.files.directory)
    found.emplace_back(name,
                       &run.system.files.nodes[static_cast<std::size_t>(id)]);
  // Removed names must be put back to count the period ends. With n at 2 and ends March, February
  // and January, removing January is right; without it two ends would be left, and the test for
  // more than n would fail a correct removal. The pointers refer into the run's own nodes and
  // events.
  for (std::size_t i : removals)
    found.emplace_back(events[i].target, &events[i].copied);

  // The log is read as it stood before the run, so lines this run wrote add no set names.
  const std::vector<oracle::LoggedLine> lines = LinesOfTheLog(run.before);
  const std::vector<std::string> logged = oracle::SetNames(lines);
  // The log names a set whose copies can take the set's names: nothing at
  // all may go.
  Expect(!oracle::LogSharesNames(lines, command.search_name, command.period),
         10,
         "old copies were removed, and the log names a set whose copies can "
         "take the names of the set's");
  std::vector<Day> ends;  // of the copies there
  for (const auto& [name, node] : found) {
    const std::optional<Day> end =
        NamedAsOldCopy(name, expected, expected.today, logged);
    if (end && IsCopyOf(*node, *end, run.system)) ends.push_back(*end);
  }
  // Newest first, as the index kept - 1 below means the oldest period end that stays. Sorting also
  // brings equal days together for unique, so several members copied for one period end count
  // once.
  std::sort(ends.begin(), ends.end(),
            [](const Day& a, const Day& b) { return b < a; });
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  const std::size_t kept = static_cast<std::size_t>(command.keep);

  for (std::size_t i : removals) {
    const Event& removal = events[i];
    const std::string& name = removal.target;
    const std::optional<Day> end =
        NamedAsOldCopy(name, expected, expected.today, logged);
    // This must precede the next two checks, which read the day out of the optional.
    ExpectThat(end.has_value(), 10, [&] {
      return Quoted(name) +
             " was removed, and its name is no old copy's of the set";
    });
    ExpectThat(IsCopyOf(removal.copied, *end, run.system), 10, [&] {
      return Quoted(name) +
             " was removed, and it is no file or link modified before the "
             "end of " +
             Slashed(*end);
    });
    // The size is tested before the index is used. With n at 2 and ends of March, February and
    // January, ends[1] is February: January may go, while February is not older than itself and
    // must stay.
    ExpectThat(ends.size() > kept && *end < ends[kept - 1], 10, [&] {
      return Quoted(name) + ", a copy of " + Slashed(*end) +
             ", was removed, and it is among the " +
             std::to_string(command.keep) +
             " newest period ends that have copies";
    });
  }
}

// The offset must lie within the console text. The return value is the offset just after the
// section, or the same offset when the oracle expects no section.
std::size_t CheckOldCopyLines(const RunRecord& preview,
                              const oracle::Expectation& expected,
                              std::size_t at, bool* warned,
                              std::optional<std::vector<std::string>>* listed) {
  *warned = false;
  // No value and an empty list differ: without a value there is nothing to compare with a run,
  // while an empty list says that the run must remove nothing.
  listed->reset();
  const std::string& console = preview.system.console;
  const std::string head = oracle::OldCopiesHead(expected);
  if (head.empty()) return at;
  ExpectThat(console.compare(at, head.size(), head) == 0, 10, [&] {
    return "the preview's old copies are not under the line \"" +
           Escaped(head) + "\"";
  });
  at += head.size();
  // An ending the oracle can give word for word leaves no names to read, so the list stays without
  // a value.
  const std::optional<std::string> known = oracle::OldCopiesKnownEnd(expected);
  if (known) {
    ExpectThat(console.compare(at, known->size(), *known) == 0, 10, [&] {
      return "the preview's old copies do not end \"" + Escaped(*known) + "\"";
    });
    return at + known->size();
  }
  for (const std::string end :
       {" none to remove\n", " none removed (see the warnings)\n"}) {
    if (console.compare(at, end.size(), end) != 0) continue;
    *warned = end != " none to remove\n";
    *listed = std::vector<std::string>{};
    return at + end.size();
  }
  ExpectThat(console.compare(at, 1, "\n") == 0, 10, [&] {
    return "the preview's old copies are in no layout of the README: \"" +
           Escaped(console.substr(at, 80)) + "\"";
  });
  at += 1;
  // The names the copying day's directory can hold, as the console shows
  // them: the listing's and the copies to be made.
  std::map<std::string, std::string> by_shown;
  // The console shows names in another form, so this maps them back. emplace keeps the first
  // entry, so where two names look alike the one from the listing wins over a copy still to be
  // made.
  for (const auto& [name, id] : preview.before.directory)
    by_shown.emplace(ShownName(name), name);
  for (const oracle::MemberFate& member : expected.copying_plan)
    by_shown.emplace(ShownName(member.target), member.target);
  for (const oracle::CaughtUpEnd& end : expected.missed)
    for (const oracle::MemberFate& member : end.plan)
      by_shown.emplace(ShownName(member.target), member.target);
  const std::vector<oracle::LoggedLine> lines = LinesOfTheLog(preview.before);
  const std::vector<std::string> logged = oracle::SetNames(lines);
  Expect(!oracle::LogSharesNames(lines, expected.command.search_name,
                                 expected.command.period),
         10,
         "the preview lists old copies, and the log names a set whose copies "
         "can take the names of the set's");
  *listed = std::vector<std::string>{};
  constexpr std::string_view kRemoved = ": to be removed\n";
  // The list ends at the first line that does not start with two spaces; what follows is left to
  // the caller.
  while (console.compare(at, 2, "  ") == 0) {
    const std::size_t end = console.find('\n', at);
    // Searching backwards from the line's end finds the last ", of ", so a name that contains
    // those words itself is not cut short. A match on an earlier line is caught by the test that
    // it lies after the line's start.
    const std::size_t of = console.rfind(", of ", end);
    // ", of " takes 5 characters and the date 8, so the closing words begin 13 after the comma.
    // They include the newline, so nothing may follow them on the line.
    ExpectThat(end != std::string::npos && of != std::string::npos && of > at &&
                   console.compare(of + 13, kRemoved.size(), kRemoved) == 0,
               10, [&] {
                 return "a line of the preview's old copies is not \"  NAME, "
                        "of mm/dd/yy: to be removed\": \"" +
                        Escaped(console.substr(at, 80)) + "\"";
               });
    const std::string shown = console.substr(at + 2, of - at - 2);
    auto name = by_shown.find(shown);
    ExpectThat(name != by_shown.end(), 10, [&] {
      return "the preview lists an old copy the directory does not hold: \"" +
             Escaped(shown) + "\"";
    });
    // The copying day must be set here. The preview speaks of the run to come on that day, which
    // need not be today.
    const std::optional<Day> day =
        NamedAsOldCopy(name->second, expected, *expected.copying_day, logged);
    // Compares the 8 characters of the date with the day the name itself stands for, so a right
    // name under a wrong date is caught too.
    ExpectThat(day && console.compare(of + 5, 8, Slashed(*day)) == 0, 10, [&] {
      return "the preview lists " + Quoted(name->second) +
             ", which is no old copy's name, or not of the day it says";
    });
    (*listed)->push_back(name->second);
    at = end + 1;
  }
  // A bare heading with nothing under it is no valid way to say none: that has its own wording,
  // handled above.
  ExpectThat(!(*listed)->empty(), 10,
             [&] { return std::string("the preview lists no old copy"); });
  return at;
}

void CheckRemovalsAsPreviewed(
    const std::optional<std::vector<std::string>>& listed,
    const oracle::Expectation& expected, const RunRecord& run) {
  // The two can be compared only when the run met what the preview foresaw: a copying day, a
  // normal end, and no injected failure, race or rewritten member in between.
  if (!listed || !expected.copy_due || run.exit_code != kExitNormal ||
      run.system.injection_hit || run.system.raced ||
      run.system.changes_made > 0)
    return;
  std::vector<std::string> removed;
  for (const Event& event : run.system.events)
    if (event.call == Call::kRemoveFile && event.removed)
      removed.push_back(event.target);
  std::vector<std::string> shown = *listed;
  // Both sides are sorted because the order of removal need not be that of the list. As vectors,
  // they also differ when a name occurs more often on one side.
  std::sort(removed.begin(), removed.end());
  std::sort(shown.begin(), shown.end());
  if (!shown.empty()) Features().insert("old copies previewed and removed");
  ExpectThat(removed == shown, 10, [&] {
    std::string text =
        "the run removed other old copies than the preview "
        "listed; removed:";
    for (const std::string& name : removed) text += " " + Quoted(name);
    return text;
  });
}

}  // namespace kepstamp::fuzz
