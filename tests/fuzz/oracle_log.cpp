// The oracle's activity log.
#include "tests/fuzz/oracle_log.h"

#include <optional>
#include <vector>

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kMarkWindow = 128;

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return digits.empty() ? -1 : value;
}

// The text of a line without its line end and the marks around it.
std::string_view Text(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == kCtrlZ))
    line.remove_suffix(1);
  while (!line.empty() && line.front() == kCtrlZ) line.remove_prefix(1);
  return line;
}

// The day a line of the set reads, for the period; none for any other
// line.
std::optional<History> LineOfSet(std::string_view line,
                                 std::string_view search_name, Period period,
                                 const Day& today) {
  const std::string_view copied = " was Copied to ";
  const std::size_t name_end = line.find(copied);
  if (name_end == std::string_view::npos ||
      !SameName(line.substr(0, name_end), search_name))
    return std::nullopt;
  const std::string_view rest = line.substr(name_end + copied.size());
  const std::size_t on = rest.find(" on ");
  if (on == std::string_view::npos ||
      !HasBaseForm(rest.substr(0, on), search_name, period))
    return std::nullopt;
  const std::string_view date = rest.substr(on + 4);
  if (date.size() < 8 || date[2] != '/' || date[5] != '/') return std::nullopt;
  Day day;
  day.month = Number(date.substr(0, 2));
  day.day = Number(date.substr(3, 2));
  const int yy = Number(date.substr(6, 2));
  if (day.month < 1 || day.month > 12 || yy < 0 || day.day < 1 ||
      day.day > KeptMonthLength(day.month, 2000))
    return std::nullopt;
  History history;
  history.kind = History::Kind::kDay;
  // The latest year of those two digits whose date is not after today.
  day.year = today.year - ((today.year % 100 - yy + 100) % 100);
  if (today < day) day.year -= 100;
  if (day.day > KeptMonthLength(day.month, day.year)) return std::nullopt;
  if (today.year - day.year > 50) history.kind = History::Kind::kAfterToday;
  history.day = day;
  return history;
}

}  // namespace

std::string LogLine(std::string_view search_name, std::string_view base,
                    const DateTime& reading) {
  return std::string(search_name) + " was Copied to " + std::string(base) +
         " on " + SlashedDate(reading) + " at " + ClockTime(reading) + "\r\n";
}

std::string WithLine(std::string log, std::string_view line) {
  std::size_t at = log.size();
  const std::size_t window_start =
      log.size() > kMarkWindow ? log.size() - kMarkWindow : 0;
  for (std::size_t i = window_start; i < log.size(); ++i) {
    if (log[i] == kCtrlZ) {
      at = i;
      break;
    }
  }
  if (log.size() < at + line.size()) log.resize(at + line.size());
  log.replace(at, line.size(), line);
  return log;
}

History ReadHistory(std::string_view log, std::string_view search_name,
                    Period period, const Day& today) {
  const bool cut = log.size() > kHistoryWindow;
  const std::size_t window_start = cut ? log.size() - kHistoryWindow : 0;
  // The lines, each from its start to its line feed (or the log's end).
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= log.size();) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    // A line read must start inside the window, after a line end there,
    // or the window must start the log.
    if (start > window_start || (!cut && start == 0))
      lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    std::optional<History> history =
        LineOfSet(Text(*line), search_name, period, today);
    if (!history) continue;
    history->after_mark = !line->empty() && line->front() == kCtrlZ;
    return *history;
  }
  return History{};
}

}  // namespace kepstamp::fuzz::oracle
