// Where a local day ends.
#include "app/day_end.h"

#include "calendar/period_dates.h"

namespace kepstamp {

// Steps to the next calendar date and zeroes its time, so 31 March 15:30 becomes 1 April 00:00:00,
// which the clock converts.
SystemResult EndOfLocalDay(Clock& clock, const DateTime& date,
                           std::int64_t* seconds) {
  DateTime next_day = AddDays(date, 1);
  next_day.hour = next_day.minute = next_day.second = 0;
  return clock.LocalSeconds(next_day, seconds);
}

}  // namespace kepstamp
