// The oracle's activity log.
#include "tests/fuzz/oracle_log.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kMarkWindow = 128;
constexpr int kReach = 366;

// The letters the fuzzer writes beyond ASCII, in UTF-8 and in code page
// 437, as the IBM PC's table gives them.
struct Letter {
  const char* utf8;
  char dos;
};
constexpr Letter kLetters[] = {
    {"\xC3\x84", '\x8E'},  // Ä
    {"\xC3\xA4", '\x84'},  // ä
    {"\xC3\x96", '\x99'},  // Ö
    {"\xC3\xB6", '\x94'},  // ö
    {"\xC3\x9C", '\x9A'},  // Ü
    {"\xC3\xBC", '\x81'},  // ü
    {"\xC3\xA9", '\x82'},  // é
    {"\xC3\x9F", '\xE1'},  // ß
};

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

bool BeyondAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Characters splits a name that is not UTF-8 into its bytes, and only
// then is a byte of 128 or more a character of its own.
bool IsUtf8(std::string_view text) {
  for (const std::string& character : Characters(text))
    if (character.size() == 1 &&
        static_cast<unsigned char>(character[0]) >= 0x80)
      return false;
  return true;
}

// The text read in code page 437; none when it holds a byte the fuzzer
// never writes so.
std::optional<std::string> FromCodePage437(std::string_view text) {
  std::string read;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      read += c;
      continue;
    }
    bool known = false;
    for (const Letter& letter : kLetters) {
      if (letter.dos != c) continue;
      read += letter.utf8;
      known = true;
    }
    if (!known) return std::nullopt;
  }
  return read;
}

struct LineOfSet {
  std::string name;
  std::string base;
  std::string rest;  // "mm/dd/yy at h:mm AM"
};

std::optional<LineOfSet> Parts(std::string_view text) {
  const std::string_view copied = " was Copied to ";
  const std::size_t name_end = text.find(copied);
  if (name_end == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(name_end + copied.size());
  const std::size_t on = rest.find(" on ");
  if (on == std::string_view::npos) return std::nullopt;
  return LineOfSet{std::string(text.substr(0, name_end)),
                   std::string(rest.substr(0, on)),
                   std::string(rest.substr(on + 4))};
}

// "h:mm AM" after the date, in minutes from midnight.
std::optional<int> MinuteOf(std::string_view rest) {
  if (rest.size() < 12 || rest.substr(8, 4) != " at ") return std::nullopt;
  std::string_view time = rest.substr(12);
  const std::size_t colon = time.find(':');
  if (colon != 1 && colon != 2) return std::nullopt;
  const int hour = Number(time.substr(0, colon));
  if (time.size() != colon + 6) return std::nullopt;
  const int minute = Number(time.substr(colon + 1, 2));
  const std::string_view half = time.substr(colon + 3);
  if (hour < 1 || hour > 12 || minute < 0 || minute > 59) return std::nullopt;
  if (half != " AM" && half != " PM") return std::nullopt;
  return (hour % 12 + (half == " PM" ? 12 : 0)) * 60 + minute;
}

// The period ends of the two years before today, by their base in upper
// case: a line records one of them or nothing.
std::map<std::string, std::vector<Day>> EndsByBase(std::string_view name,
                                                   Period period,
                                                   const Day& today) {
  std::map<std::string, std::vector<Day>> ends;
  for (Day day = DaysLater(today, -2 * kReach); !(today < day);
       day = NextDay(day))
    if (ClosesPeriod(period, day))
      ends[Upper(TargetBase(name, period, day))].push_back(day);
  return ends;
}

}  // namespace

std::string LogLine(std::string_view search_name, std::string_view base,
                    const DateTime& reading) {
  return std::string(search_name) + " was Copied to " + std::string(base) +
         " on " + SlashedDate(reading) + " at " + ClockTime(reading) + "\r\n";
}

namespace {

// Where the log's text ends and its next line goes: at the first Ctrl-Z of
// its last 128 bytes, else at its last byte.
std::size_t EndOfText(std::string_view log) {
  const std::size_t window_start =
      log.size() > kMarkWindow ? log.size() - kMarkWindow : 0;
  for (std::size_t i = window_start; i < log.size(); ++i)
    if (log[i] == kCtrlZ) return i;
  return log.size();
}

}  // namespace

std::string WithLine(std::string log, std::string_view line) {
  const std::size_t at = EndOfText(log);
  if (log.size() < at + line.size()) log.resize(at + line.size());
  log.replace(at, line.size(), line);
  return log;
}

std::optional<std::string> ReadInCodePage437(std::string_view text) {
  if (!BeyondAscii(text) || IsUtf8(text)) return std::nullopt;
  return FromCodePage437(text);
}

std::optional<std::string> InCodePage437(std::string_view text) {
  std::string dos;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      dos += text[i++];
      continue;
    }
    bool known = false;
    for (const Letter& letter : kLetters) {
      const std::string_view utf8 = letter.utf8;
      if (text.substr(i, utf8.size()) != utf8) continue;
      dos += letter.dos;
      i += utf8.size();
      known = true;
      break;
    }
    if (!known) return std::nullopt;
  }
  return dos;
}

History ReadHistory(std::string_view log, std::string_view search_name,
                    Period period, const Day& today) {
  const bool cut = log.size() > kHistoryWindow;
  const std::size_t window_start = cut ? log.size() - kHistoryWindow : 0;
  std::size_t first_start = 0;
  if (!cut && log.substr(0, 3) == "\xEF\xBB\xBF") first_start = 3;
  // What follows the log's end (a Ctrl-Z near it) is no line of it: the
  // next line is written over it.
  log = log.substr(0, std::max(EndOfText(log), first_start));
  // The lines, each from its start to its line feed (or the log's end).
  std::vector<std::string_view> lines;
  for (std::size_t start = first_start; start <= log.size();) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    // A line read must start inside the window, after a line end there,
    // or the window must start the log.
    if (start > window_start || (!cut && start == first_start))
      lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  // Found when a line first needs them: most logs have no line that does.
  std::optional<std::map<std::string, std::vector<Day>>> ends;
  History history;
  history.byte_order_mark = first_start != 0;
  bool newest_seen = false;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::string_view text = Text(*line);
    std::optional<LineOfSet> parts = Parts(text);
    bool of_set = parts && SameName(parts->name, search_name) &&
                  HasBaseForm(parts->base, search_name, period);
    if (!of_set) {
      if (std::optional<std::string> dos = ReadInCodePage437(text)) {
        std::optional<LineOfSet> read = Parts(*dos);
        if (read && SameName(read->name, search_name) &&
            HasBaseForm(read->base, search_name, period)) {
          parts = read;
          of_set = true;
          history.read_in_dos = true;
        }
      }
    }
    if (!of_set) {
      if (parts && HasBaseForm(parts->base, search_name, period))
        history.names_shared = true;
      continue;
    }
    const std::string& date = parts->rest;
    if (date.size() < 8 || date[2] != '/' || date[5] != '/') continue;
    Day day;
    day.month = Number(std::string_view(date).substr(0, 2));
    day.day = Number(std::string_view(date).substr(3, 2));
    const int yy = Number(std::string_view(date).substr(6, 2));
    if (day.month < 1 || day.month > 12 || yy < 0 || day.day < 1 ||
        day.day > KeptMonthLength(day.month, 2000))
      continue;
    // The latest year of those two digits whose date is not after today.
    day.year = today.year - ((today.year % 100 - yy + 100) % 100);
    if (today < day) day.year -= 100;
    if (day.day > KeptMonthLength(day.month, day.year)) continue;
    History::Unrecorded unrecorded = History::Unrecorded::kNone;
    if (today.year - day.year > 50)
      unrecorded = History::Unrecorded::kAfterToday;
    else if (DayNumber(today) - DayNumber(day) > kReach)
      unrecorded = History::Unrecorded::kLongAgo;
    if (!newest_seen) {
      newest_seen = true;
      history.after_mark = !line->empty() && line->front() == kCtrlZ;
      if (unrecorded != History::Unrecorded::kNone) {
        history.newest_unrecorded = unrecorded;
        history.newest_date = date.substr(0, 8);
      }
    }
    if (unrecorded != History::Unrecorded::kNone) continue;
    // The latest period end of that name, not after the line's day and at
    // most a year before it.
    if (!ends) ends = EndsByBase(search_name, period, today);
    const auto of_name = ends->find(Upper(parts->base));
    std::optional<Day> recorded;
    if (of_name != ends->end())
      for (const Day& end : of_name->second)
        if (!(day < end) && DayNumber(day) - DayNumber(end) <= kReach)
          recorded = end;
    if (!recorded) continue;
    history.recorded.push_back(*recorded);
    if (history.last_copy && !(*history.last_copy < *recorded)) continue;
    history.last_copy = recorded;
    history.recorded_on = day;
    history.recorded_minute = MinuteOf(date);
  }
  return history;
}

}  // namespace kepstamp::fuzz::oracle
