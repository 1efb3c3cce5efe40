// 6: the preview shows exactly the oracle's lines for the situation, and
// on a copying day lists each failure of the run that it could see
// without writing; with /K:n, its old copies are checked with the
// removals (10).
#include <optional>
#include <string>
#include <vector>

#include "core/shown_name.h"
#include "tests/fuzz/oracle_names.h"
#include "tests/fuzz/oracle_preview.h"
#include "tests/fuzz/whole_run_check_parts.h"
#include "tests/fuzz/whole_run_events.h"
#include "tests/fuzz/whole_run_expectation.h"
#include "tests/fuzz/whole_run_situation.h"

namespace kepstamp::fuzz {
namespace {

// The preview's lists after its lines: "Problems:" and "Warnings:", each
// with one indented line an item and left out when empty; none when the
// console holds anything else after the lines.
struct Lists {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};

std::optional<Lists> ListsAfter(const std::string& console, std::size_t from) {
  Lists lists;
  auto read = [&](std::string_view heading, std::vector<std::string>* items) {
    if (console.compare(from, heading.size(), heading) != 0) return true;
    from += heading.size();
    while (from < console.size() && console.compare(from, 2, "  ") == 0) {
      const std::size_t end = console.find('\n', from);
      if (end == std::string::npos) return false;
      items->push_back(console.substr(from + 2, end - from - 2));
      from = end + 1;
    }
    return !items->empty();
  };
  if (!read("Problems:\n", &lists.problems) ||
      !read("Warnings:\n", &lists.warnings) || from != console.size())
    return std::nullopt;
  return lists;
}

// On a copying day, each failure of the run that nothing disturbed which
// the preview can see without writing (a refused copy, a member or target
// that cannot be looked at, is a directory or may not be replaced, a
// record file that is a link, no regular file, hard-linked or append-only
// where it is emptied) was listed as a problem, naming its file;
// CheckProblemsComeTrue holds it the other way.
void CheckProblemsForetellTheRun(const std::vector<std::string>& problems,
                                 const RunRecord& run) {
  auto listed = [&](const std::string& start) {
    for (const std::string& problem : problems)
      if (StartsWith(problem, start)) return true;
    return false;
  };
  if (!problems.empty()) Features().insert("problems listed");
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
                event.reason == "Bad message" ||
                event.reason == "Operation not permitted")) {
      starts = {ShownName(event.name) + " "};
    } else {
      continue;
    }
    bool found = false;
    for (const std::string& start : starts) found = found || listed(start);
    ExpectThat(found, 6, [&] {
      return "the run failed where the preview could see it, and it listed no "
             "problem starting \"" +
             Escaped(starts.front()) + "\"";
    });
  }
}

// The other way, each problem listed is what the run that nothing
// disturbed then fails on: a run after a listed problem fails, and a
// problem that names a file names one that the run failed on, or one that
// it stopped before it came to in some use it makes of it (a log that is
// also a member may be copied well, and the run stop before its line). The
// warnings are not failures.
void CheckProblemsComeTrue(const std::vector<std::string>& problems,
                           const RunRecord& run) {
  if (problems.empty()) return;
  ExpectThat(run.exit_code == kExitFailure, 6, [&] {
    return "the preview listed the problem \"" + Escaped(problems.front()) +
           "\", and the run did not fail";
  });
  const std::vector<Event>& events = run.system.events;
  for (const std::string& problem : problems) {
    if (StartsWith(problem, "the directory ") ||
        StartsWith(problem, "the current directory "))
      continue;  // any new name fails there: the run failed
    bool failed = false;
    bool copied = false;    // a copy named it, and went well
    bool recorded = false;  // its record file's open went well
    std::string name;       // the file the problem names
    for (const Event& event : events) {
      if (IsRefusalLine(event)) {
        // "Cannot copy MEMBER to TARGET: REASON", as the problem's
        // "MEMBER -> TARGET: REASON".
        const std::string line = event.text.substr(12);
        const std::size_t to = line.find(" to ");
        const std::string refusal =
            line.substr(0, to) + " -> " + line.substr(to + 4);
        failed = failed || refusal.substr(0, refusal.size() - 1) == problem;
        continue;
      }
      const bool copy = IsCopy(event);
      const bool record = event.call == Call::kWriteRecordLine ||
                          event.call == Call::kTruncateRecordFile;
      if (!copy && !record) continue;
      for (const std::string& one :
           copy ? std::vector<std::string>{event.name, event.target}
                : std::vector<std::string>{event.name}) {
        if (!StartsWith(problem, ShownName(one) + " ")) continue;
        name = one;
        failed = failed || event.failure != kNoFailure;
        (copy ? copied : recorded) = event.failure == kNoFailure;
      }
    }
    const bool a_record_file =
        oracle::IsLogName(name) || oracle::IsMarkerName(name);
    ExpectThat(failed || name.empty() || (a_record_file && !recorded), 6, [&] {
      return "the preview listed the problem \"" + Escaped(problem) +
             "\", and the run did not fail on it";
    });
  }
}

// The first line where two texts differ, each as it reads there.
std::string FirstDifference(const std::string& expected,
                            const std::string& shown) {
  std::size_t at = 0;
  while (at < expected.size() && at < shown.size() && expected[at] == shown[at])
    ++at;
  const std::size_t line = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = line == std::string::npos || at == 0 ? 0 : line + 1;
  auto line_at = [from](const std::string& text) {
    if (from >= text.size()) return std::string("(nothing)");
    return Escaped(text.substr(from, text.find('\n', from) - from));
  };
  return "the oracle's line \"" + line_at(expected) + "\", the preview's \"" +
         line_at(shown) + "\"";
}

}  // namespace

void CheckPreviewMatchesRun(const RunRecord& preview,
                            const oracle::Expectation& expected,
                            const RunRecord& run) {
  SetRunChecked(&preview.system);
  if (preview.exit_code == kExitFailure || !expected.planned) return;
  Features().insert("preview compared");
  const std::string& console = preview.system.console;
  const std::string lines = oracle::PreviewText(expected);
  ExpectThat(StartsWith(console, lines), 6, [&] {
    return "the preview's lines are not the oracle's: " +
           FirstDifference(lines, console);
  });
  bool removal_warned = false;
  std::optional<std::vector<std::string>> old_copies;
  const std::size_t after = CheckOldCopyLines(preview, expected, lines.size(),
                                              &removal_warned, &old_copies);
  std::optional<Lists> lists = ListsAfter(console, after);
  ExpectThat(lists.has_value(), 6, [&] {
    return "the preview's problems and warnings are not in their layout: \"" +
           Escaped(console.substr(after)) + "\"";
  });
  // The warning of why the copying day removes no old copy comes last; its
  // words are the program's to choose.
  if (removal_warned) {
    ExpectThat(
        !lists->warnings.empty() &&
            StartsWith(lists->warnings.back(), "no old copy is removed: "),
        10, [&] {
          return std::string(
              "the preview removes no old copy \"(see the warnings)\" "
              "and no warning says why");
        });
    lists->warnings.pop_back();
  }
  const std::vector<std::string> warnings = oracle::PreviewWarnings(expected);
  ExpectThat(lists->warnings == warnings, 6, [&] {
    std::string text;
    for (const std::string& warning : warnings)
      text += " \"" + Escaped(warning) + "\"";
    return "the preview's warnings are not the oracle's:" +
           (text.empty() ? std::string(" none") : text);
  });
  const bool listed =
      !lists->problems.empty() || !lists->warnings.empty() || removal_warned;
  ExpectThat(preview.exit_code == (listed ? kExitListed : kExitNormal), 6, [&] {
    return "the preview exits " + std::to_string(preview.exit_code) + " with " +
           std::to_string(lists->problems.size()) + " problems and " +
           std::to_string(lists->warnings.size()) + " warnings listed";
  });
  // The run itself, when nothing disturbed it, on a copying day.
  SetRunChecked(&run.system);
  CheckRemovalsAsPreviewed(old_copies, expected, run);
  if (run.system.injection_hit || run.system.raced ||
      run.system.changes_made > 0 || !expected.copy_due)
    return;
  CheckProblemsForetellTheRun(lists->problems, run);
  CheckProblemsComeTrue(lists->problems, run);
}

}  // namespace kepstamp::fuzz
