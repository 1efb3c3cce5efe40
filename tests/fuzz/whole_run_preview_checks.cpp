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

// The problems the preview lists after its lines, without their indent;
// none when the console holds anything else after them.
std::optional<std::vector<std::string>> ProblemsAfter(
    const std::string& console, std::size_t from) {
  std::vector<std::string> problems;
  if (from == console.size()) return problems;
  if (console.compare(from, 10, "Problems:\n") != 0) return std::nullopt;
  for (std::size_t at = from + 10; at < console.size();) {
    const std::size_t end = console.find('\n', at);
    if (end == std::string::npos || console.compare(at, 2, "  ") != 0)
      return std::nullopt;
    problems.push_back(console.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  if (problems.empty()) return std::nullopt;
  return problems;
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
  const std::optional<std::vector<std::string>> problems =
      ProblemsAfter(console, lines.size());
  ExpectThat(problems.has_value(), 6, [&] {
    return "the preview's problems are not in their layout: \"" +
           Escaped(console.substr(lines.size())) + "\"";
  });
  ExpectThat(preview.exit_code == (problems->empty() ? 0 : 1), 6, [&] {
    return "the preview exits " + std::to_string(preview.exit_code) + " with " +
           std::to_string(problems->size()) + " problems listed";
  });
  // The run itself, when nothing disturbed it, on a copying day.
  SetRunChecked(&run.system);
  if (run.system.injection_hit || run.system.raced ||
      run.system.changes_made > 0 || !expected.copy_due)
    return;
  CheckProblemsForetellTheRun(*problems, run);
}

}  // namespace kepstamp::fuzz
