// The period ends a set missed while its machine was off: those after the
// day of its last copying run and before today, for the catch-up.
#ifndef KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_
#define KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_

#include <optional>
#include <string>
#include <vector>

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// How far back a catch-up reaches: a year, leap day included.
inline constexpr int kCatchUpDays = 366;

// A period end that the set missed, and the target base of its copies.
struct MissedPeriodEnd {
  DateTime date;
  std::string target_base;
};

// The period ends after last_run (the date of the set's last copying run)
// and before today, oldest first, at most those of the last kCatchUpDays
// days; with no last run known, only the last period end before today. Of
// two that share their name (the weekly name repeats about once a year),
// only the later: a normal run on both would have left that one.
std::vector<MissedPeriodEnd> MissedPeriodEnds(
    const std::string& search_name, Period period, const DateTime& today,
    const std::optional<DateTime>& last_run);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_
