// The oracle's period ends to catch up.
#include "tests/fuzz/oracle_catch_up.h"

#include <set>

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {

std::vector<MissedEnd> MissedPeriodEnds(const std::string& search_name,
                                        Period period, const Day& today,
                                        const History& history) {
  std::vector<Day> days;
  if (period == Period::kNone) return {};
  if (!history.last_copy) {
    // The last one before today: the walk goes back at most two months.
    Day day = PreviousDay(today);
    for (int back = 0; back < 62 && !(day < kFirstDay); ++back) {
      if (ClosesPeriod(period, day)) {
        days.push_back(day);
        break;
      }
      day = PreviousDay(day);
    }
  } else {
    for (Day day = DaysLater(today, -kCatchUpDays); day < today;
         day = NextDay(day))
      if (*history.last_copy < day && !(day < kFirstDay) &&
          ClosesPeriod(period, day))
        days.push_back(day);
  }
  const bool copies_today = ClosesPeriod(period, today);
  const std::string todays = Upper(TargetBase(search_name, period, today));
  // Newest first, so that a name seen already is a later day's.
  std::vector<MissedEnd> ends;
  std::set<std::string> later_names;
  for (auto day = days.rbegin(); day != days.rend(); ++day) {
    const std::string base = TargetBase(search_name, period, *day);
    if (!later_names.insert(Upper(base)).second) continue;
    if (copies_today && Upper(base) == todays) continue;
    ends.push_back(MissedEnd{*day, base, false, false});
  }
  std::vector<MissedEnd> oldest_first(ends.rbegin(), ends.rend());
  if (!history.last_copy || !history.recorded_minute) return oldest_first;

  // The copies there of the last copy's name: the set's own, which a
  // period end of that name may replace, when their line tells when they
  // were made.
  const std::string last_base =
      Upper(TargetBase(search_name, period, *history.last_copy));
  bool later_of_that_name = copies_today && todays == last_base;
  for (MissedEnd& end : oldest_first) {
    if (Upper(end.base) != last_base) continue;
    later_of_that_name = true;
    end.replaces_own = !history.names_shared;
  }
  if (history.recorded_on == *history.last_copy && *history.last_copy < today &&
      !later_of_that_name)
    oldest_first.insert(
        oldest_first.begin(),
        MissedEnd{*history.last_copy,
                  TargetBase(search_name, period, *history.last_copy), true,
                  !history.names_shared});
  return oldest_first;
}

}  // namespace kepstamp::fuzz::oracle
