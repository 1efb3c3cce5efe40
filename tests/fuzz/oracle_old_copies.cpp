// The oracle's old copies.
#include "tests/fuzz/oracle_old_copies.h"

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

std::vector<std::string> LoggedSets(std::string_view log) {
  std::vector<std::string> sets;
  auto add = [&sets](std::string_view line) {
    constexpr std::string_view kCopiedTo = " was Copied to ";
    const std::size_t copied = line.find(kCopiedTo);
    if (copied != std::string_view::npos &&
        line.find(" on ", copied + kCopiedTo.size()) != std::string_view::npos)
      sets.emplace_back(line.substr(0, copied));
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
    // As it is, and as DOS wrote it: either reading names a set.
    add(line);
    if (const std::optional<std::string> dos = ReadInCodePage437(line))
      add(*dos);
  }
  return sets;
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
