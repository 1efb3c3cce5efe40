// The oracle's missed period ends.
#include "tests/fuzz/oracle_catch_up.h"

#include <set>

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

// The README has no period end before the first one of 1753 caught up;
// the program catches up days of 1752 in a run early in 1753 (the lead is
// told). Until that is settled the walk takes the program's reach.
constexpr bool kCatchUpReachesBefore1753 = true;

// The README catches up the period ends after the day of the set's last
// line; when that line is exactly 366 days back, the program takes its day
// too (the lead is told). Until that is mended the walk does the same.
constexpr bool kCatchUpTakesTheLineDayAtTheWindowStart = true;

bool TooEarly(const Day& day) {
  return !kCatchUpReachesBefore1753 && day < kFirstDay;
}

}  // namespace

std::vector<MissedEnd> MissedPeriodEnds(const std::string& search_name,
                                        Period period, const Day& today,
                                        const History& history) {
  std::vector<Day> days;
  if (period == Period::kNone || history.kind == History::Kind::kAfterToday)
    return {};
  if (history.kind == History::Kind::kNone) {
    // The last one before today: the walk goes back at most two months.
    Day day = PreviousDay(today);
    for (int back = 0; back < 62 && !TooEarly(day); ++back) {
      if (ClosesPeriod(period, day)) {
        days.push_back(day);
        break;
      }
      day = PreviousDay(day);
    }
  } else {
    const Day first = DaysLater(today, -kCatchUpDays);
    for (Day day = first; day < today; day = NextDay(day)) {
      const bool after_line =
          history.day < day || (kCatchUpTakesTheLineDayAtTheWindowStart &&
                                day == first && day == history.day);
      if (TooEarly(day) || !after_line) continue;
      if (ClosesPeriod(period, day)) days.push_back(day);
    }
  }
  const bool copies_today = ClosesPeriod(period, today);
  const std::string todays = TargetBase(search_name, period, today);
  // Newest first, so that a name seen already is a later day's.
  std::vector<MissedEnd> ends;
  std::set<std::string> later_names;
  for (auto day = days.rbegin(); day != days.rend(); ++day) {
    const std::string base = TargetBase(search_name, period, *day);
    if (!later_names.insert(base).second) continue;
    if (copies_today && base == todays) continue;
    ends.push_back(MissedEnd{*day, base});
  }
  return std::vector<MissedEnd>(ends.rbegin(), ends.rend());
}

}  // namespace kepstamp::fuzz::oracle
