// The weekly name that two Saturdays in a row share.
//
// The week number is an approximation from month and day, so about once a
// year two Saturdays in a row get the same weekly name, and the later copy
// replaces the earlier one.
#ifndef KEPSTAMP_CALENDAR_REPEATED_WEEKLY_NAME_H_
#define KEPSTAMP_CALENDAR_REPEATED_WEEKLY_NAME_H_

#include <optional>

#include "core/date_time.h"

namespace kepstamp {

// For a Saturday, the Saturday before it when the two share their weekly
// name; none otherwise.
std::optional<DateTime> EarlierSaturdayOfTheSameName(const DateTime& saturday);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_REPEATED_WEEKLY_NAME_H_
