// Real dates around today: the days before and after it, and the period
// ends that came last and come next.
#ifndef KEPSTAMP_CALENDAR_PERIOD_DATES_H_
#define KEPSTAMP_CALENDAR_PERIOD_DATES_H_

#include <cstdint>
#include <optional>

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// The date so many days later (earlier when negative), on the Gregorian
// calendar, with its weekday; the time of day is kept.
DateTime AddDays(const DateTime& date, int days);

// The seconds from one reading of the clock to another, as their dates and
// times of day count them (an hour of daylight saving time that began or
// ended between them is not seen).
std::int64_t SecondsBetween(const DateTime& from, const DateTime& to);

// The latest date before today that closes the period; none for a run
// that selects no period.
std::optional<DateTime> PreviousPeriodEnd(Period period, const DateTime& today);

// The first date from today on that closes the period.
std::optional<DateTime> NextPeriodEnd(Period period, const DateTime& today);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_PERIOD_DATES_H_
