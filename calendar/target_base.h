// The date-coded base name that every copy of one run receives.
#ifndef KEPSTAMP_CALENDAR_TARGET_BASE_H_
#define KEPSTAMP_CALENDAR_TARGET_BASE_H_

#include <string>

#include "calendar/date_time.h"

namespace kepstamp {

// Monthly "M": the first four characters of the name, trimmed, and "mmyy".
// Weekly "W": the first three, trimmed, the week number, "yy" and a
// lower-case "w". Daily "D": the first and last characters and "mmddyy".
// Any other code: empty.
std::string BuildTargetBase(const std::string& search_name,
                            const std::string& period_code,
                            const DateTime& today);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_TARGET_BASE_H_
