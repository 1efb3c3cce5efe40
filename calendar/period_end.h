// Whether a day closes the period.
#ifndef KEPSTAMP_CALENDAR_PERIOD_END_H_
#define KEPSTAMP_CALENDAR_PERIOD_END_H_

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// Daily: every day. Weekly: Saturdays. Monthly: the last day of the month by
// the program's own month lengths. No period: never.
bool DecidePeriodEnd(Period period, const DateTime& today);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_PERIOD_END_H_
