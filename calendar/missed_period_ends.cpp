// The missed period ends.
#include "calendar/missed_period_ends.h"

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"

namespace kepstamp {

std::vector<MissedPeriodEnd> MissedPeriodEnds(
    const std::string& search_name, Period period, const DateTime& today,
    const std::optional<DateTime>& last_run) {
  std::vector<MissedPeriodEnd> ends;
  if (!last_run) {
    if (std::optional<DateTime> last = PreviousPeriodEnd(period, today))
      ends.push_back({*last, BuildTargetBase(search_name, period, *last)});
    return ends;
  }
  DateTime day = AddDays(today, -kCatchUpDays);
  if (EarlierDay(day, *last_run)) day = AddDays(*last_run, 1);
  day.hour = today.hour;
  day.minute = today.minute;
  day.second = today.second;
  for (; EarlierDay(day, today); day = AddDays(day, 1)) {
    if (!DecidePeriodEnd(period, day)) continue;
    MissedPeriodEnd end{day, BuildTargetBase(search_name, period, day)};
    // A name that repeats (the weekly one) is the later end's alone.
    if (!ends.empty() && ends.back().target_base == end.target_base)
      ends.back() = std::move(end);
    else
      ends.push_back(std::move(end));
  }
  return ends;
}

}  // namespace kepstamp
