// 6: the preview shows exactly the oracle's lines for the situation, and
// on a copying day lists each failure of the run that it could see
// without writing.
#include <optional>
#include <string>
#include <vector>

#include "core/shown_name.h"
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
// that cannot be looked at or is a directory, a record file that is a
// link, no regular file or hard-linked) was listed as a problem, naming
// its file. (The converse does not hold: a copy may replace the other name
// of a hard-linked log, and the run then writes it.)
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
                event.reason == "Bad message")) {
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
  const std::optional<Lists> lists = ListsAfter(console, lines.size());
  ExpectThat(lists.has_value(), 6, [&] {
    return "the preview's problems and warnings are not in their layout: \"" +
           Escaped(console.substr(lines.size())) + "\"";
  });
  const std::vector<std::string> warnings = oracle::PreviewWarnings(expected);
  ExpectThat(lists->warnings == warnings, 6, [&] {
    std::string text;
    for (const std::string& warning : warnings)
      text += " \"" + Escaped(warning) + "\"";
    return "the preview's warnings are not the oracle's:" +
           (text.empty() ? std::string(" none") : text);
  });
  const bool listed = !lists->problems.empty() || !lists->warnings.empty();
  ExpectThat(preview.exit_code == (listed ? kExitListed : kExitNormal), 6, [&] {
    return "the preview exits " + std::to_string(preview.exit_code) + " with " +
           std::to_string(lists->problems.size()) + " problems and " +
           std::to_string(lists->warnings.size()) + " warnings listed";
  });
  // The run itself, when nothing disturbed it, on a copying day.
  SetRunChecked(&run.system);
  if (run.system.injection_hit || run.system.raced ||
      run.system.changes_made > 0 || !expected.copy_due)
    return;
  CheckProblemsForetellTheRun(lists->problems, run);
}

}  // namespace kepstamp::fuzz
