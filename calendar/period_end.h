// Whether a day closes the period that a period code selects.
#ifndef KEPSTAMP_CALENDAR_PERIOD_END_H_
#define KEPSTAMP_CALENDAR_PERIOD_END_H_

#include <string>

#include "calendar/date_time.h"

namespace kepstamp {

// "D": every day. "W": Saturdays. "M": the last day of the month by the
// program's own month lengths. Any other code: never.
bool DecidePeriodEnd(const std::string& period_code, const DateTime& today);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_PERIOD_END_H_
