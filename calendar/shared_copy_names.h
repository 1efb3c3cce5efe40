// Whether the copies of two sets can take one name: then neither set's old
// copies can be told from the other's by name, and none is removed.
#ifndef KEPSTAMP_CALENDAR_SHARED_COPY_NAMES_H_
#define KEPSTAMP_CALENDAR_SHARED_COPY_NAMES_H_

#include <string>

#include "calendar/period.h"

namespace kepstamp {

// True when some period end of the first set's period and some of the
// second's give their copies one base, ignoring case: SALES and STATS
// daily (both SS013195), AB daily of 12/01/95 and AB12 monthly of January
// 95 (both AB120195), SAL weekly in week 15 and SAL1 in week 5 (SAL1595w).
// The date parts are read as real dates and week numbers, so that AB
// daily and AB13 monthly (a 13th month) do not meet.
bool CopyNamesCanMeet(const std::string& first_name, Period first_period,
                      const std::string& second_name, Period second_period);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_SHARED_COPY_NAMES_H_
