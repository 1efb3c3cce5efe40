// The missed period ends.
#include "calendar/missed_period_ends.h"

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"

namespace kepstamp {

std::vector<DateTime> MissedPeriodEnds(
    Period period, const DateTime& today,
    const std::optional<DateTime>& last_run) {
  std::vector<DateTime> ends;
  if (!last_run) {
    if (std::optional<DateTime> last = PreviousPeriodEnd(period, today))
      ends.push_back(*last);
    return ends;
  }
  DateTime day = AddDays(today, -kCatchUpDays);
  if (EarlierDay(day, *last_run)) day = AddDays(*last_run, 1);
  day.hour = today.hour;
  day.minute = today.minute;
  day.second = today.second;
  for (; EarlierDay(day, today); day = AddDays(day, 1)) {
    if (!DecidePeriodEnd(period, day)) continue;
    // The name alone of the period (no search name) tells a repeat.
    if (!ends.empty() && BuildTargetBase("", period, ends.back()) ==
                             BuildTargetBase("", period, day))
      ends.back() = day;
    else
      ends.push_back(day);
  }
  return ends;
}

}  // namespace kepstamp
