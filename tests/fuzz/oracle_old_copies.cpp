// The oracle's old copies.
#include "tests/fuzz/oracle_old_copies.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

#include "tests/fuzz/oracle_log.h"
#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

constexpr Period kPeriods[] = {Period::kDaily, Period::kWeekly,
                               Period::kMonthly};

// The two digits of the year in a base of the period's form: the last two,
// before a weekly base's "w"; -1 when they are none.
int YearDigits(std::string_view base, Period period) {
  const std::size_t end = base.size() - (period == Period::kWeekly ? 1 : 0);
  if (end < 2) return -1;
  const char tens = base[end - 2];
  const char ones = base[end - 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

// The latest day of the year, not after the last day given, that closes
// the period and gives the set copies of this base.
std::optional<Day> DayOfBaseIn(int year, const Day& last, std::string_view base,
                               std::string_view search_name, Period period) {
  Day day{year, 12, 31};
  if (last < day) day = last;
  for (; day.year == year; day = PreviousDay(day)) {
    if (ClosesPeriod(period, day) &&
        SameName(TargetBase(search_name, period, day), base))
      return day;
  }
  return std::nullopt;
}

// The bases, in upper case, that the set's period gives on the days of a
// year.
std::unordered_set<std::string> BasesOfAYear(std::string_view search_name,
                                             Period period, int year) {
  std::unordered_set<std::string> bases;
  for (Day day{year, 1, 1}; day.year == year; day = NextDay(day))
    if (ClosesPeriod(period, day))
      bases.insert(Upper(TargetBase(search_name, period, day)));
  return bases;
}

// Whether some day gives the one set in its period and the other in its
// own copies of one base. Every base ends in its year's two digits (a
// weekly one then in "w", which no other ends in): two bases of years of
// other digits are never one, and the digits change nothing else of them.
// So the days of 1996, a leap year, tell of every year's; weekly names,
// whose Saturdays change with the year, are walked over 28 years, every
// calendar. Remembered, as a log names few sets.
bool BasesMeet(std::string_view ours, Period our_period,
               std::string_view theirs, Period their_period) {
  const bool weekly = our_period == Period::kWeekly;
  if (weekly != (their_period == Period::kWeekly)) return false;
  using Key = std::tuple<std::string, Period, std::string, Period>;
  static std::map<Key, bool> known;
  const Key key{Upper(ours), our_period, Upper(theirs), their_period};
  if (auto found = known.find(key); found != known.end()) return found->second;
  if (known.size() > 4096) known.clear();
  bool meet = false;
  for (int year = 1996; year < (weekly ? 1996 + 28 : 1997) && !meet; ++year) {
    const std::unordered_set<std::string> our_bases =
        BasesOfAYear(ours, our_period, year);
    for (const std::string& base : BasesOfAYear(theirs, their_period, year))
      meet = meet || our_bases.count(base) > 0;
  }
  known.emplace(key, meet);
  return meet;
}

}  // namespace

std::optional<Day> CopyDay(std::string_view name, std::string_view search_name,
                           Period period, const Day& today) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || !IsCopied(name) ||
      IsMember(name, search_name))
    return std::nullopt;
  const std::string_view base = name.substr(0, dot);
  if (!HasBaseForm(base, search_name, period)) return std::nullopt;
  const int yy = YearDigits(base, period);
  if (yy < 0) return std::nullopt;
  const int year = today.year - ((today.year - yy) % 100 + 100) % 100;
  // A later day of this year would be after today: a century back.
  std::optional<Day> day = DayOfBaseIn(year, today, base, search_name, period);
  if (!day) day = DayOfBaseIn(year - 100, today, base, search_name, period);
  if (!day || today.year - day->year > 50) return std::nullopt;
  return day;
}

std::vector<LoggedLine> LoggedLines(std::string_view log) {
  std::vector<LoggedLine> lines;
  auto parts = [](std::string_view line) -> std::optional<LoggedName> {
    constexpr std::string_view kCopiedTo = " was Copied to ";
    const std::size_t copied = line.find(kCopiedTo);
    if (copied == std::string_view::npos) return std::nullopt;
    const std::size_t base = copied + kCopiedTo.size();
    const std::size_t on = line.find(" on ", base);
    if (on == std::string_view::npos) return std::nullopt;
    return LoggedName{std::string(line.substr(0, copied)),
                      std::string(line.substr(base, on - base))};
  };
  // Notepad's byte-order mark is no part of the first set's name.
  if (log.substr(0, 3) == "\xEF\xBB\xBF") log.remove_prefix(3);
  for (std::size_t start = 0; start < log.size();) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    std::string_view line = log.substr(start, end - start);
    start = end + 1;
    const std::size_t text = line.find_first_not_of('\x1A');
    if (text == std::string_view::npos) continue;
    line.remove_prefix(text);
    // As it is, and as DOS wrote it.
    LoggedLine read;
    if (std::optional<LoggedName> as_is = parts(line))
      read.readings.push_back(*as_is);
    if (const std::optional<std::string> dos = ReadInCodePage437(line))
      if (std::optional<LoggedName> in_dos = parts(*dos))
        read.readings.push_back(*in_dos);
    if (!read.readings.empty()) lines.push_back(std::move(read));
  }
  return lines;
}

std::vector<std::string> SetNames(const std::vector<LoggedLine>& lines) {
  std::vector<std::string> names;
  std::set<std::string> seen;  // in upper case: a log repeats its sets
  for (const LoggedLine& line : lines)
    for (const LoggedName& reading : line.readings)
      if (seen.insert(Upper(reading.name)).second)
        names.push_back(reading.name);
  return names;
}

bool LogSharesNames(const std::vector<LoggedLine>& lines,
                    std::string_view search_name, Period period) {
  // A base starts with its name's first letter: names of two ASCII first
  // letters that differ never meet.
  const auto ascii = [](std::string_view name) {
    return !name.empty() && static_cast<unsigned char>(name[0]) < 0x80;
  };
  const auto meets = [&](std::string_view set, Period theirs) {
    if (ascii(set) && ascii(search_name) &&
        Upper(set.substr(0, 1)) != Upper(search_name.substr(0, 1)))
      return false;
    return BasesMeet(search_name, period, set, theirs);
  };
  for (const LoggedLine& line : lines) {
    const LoggedName* own = nullptr;
    for (const LoggedName& reading : line.readings)
      if (!own && SameName(reading.name, search_name)) own = &reading;
    if (own) {
      // The set's own line of another period: a base of that period's
      // form, not the run's.
      if (HasBaseForm(own->base, search_name, period)) continue;
      for (Period theirs : kPeriods)
        if (theirs != period && HasBaseForm(own->base, search_name, theirs) &&
            meets(search_name, theirs))
          return true;
      continue;
    }
    for (const LoggedName& reading : line.readings)
      for (Period theirs : kPeriods)
        if (meets(reading.name, theirs)) return true;
  }
  return false;
}

bool AnotherSetsBase(std::string_view base,
                     const std::vector<std::string>& logged,
                     std::string_view search_name) {
  for (const std::string& set : logged) {
    if (SameName(set, search_name)) continue;
    for (Period period : kPeriods) {
      if (!HasBaseForm(base, set, period)) continue;
      const int yy = YearDigits(base, period);
      // Centuries with and without a leap day in their first year.
      for (int century : {1800, 1900, 2000}) {
        if (DayOfBaseIn(century + yy, Day{century + yy, 12, 31}, base, set,
                        period))
          return true;
      }
    }
  }
  return false;
}

}  // namespace kepstamp::fuzz::oracle
