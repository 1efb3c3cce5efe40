// Where a period end's day ends in local time: a copy of that period end
// holds its member as it was then, so the catch-up copies only members not
// modified since, and /K:n removes as old copies only files not modified
// since. One reading of it for both.
#ifndef KEPSTAMP_APP_DAY_END_H_
#define KEPSTAMP_APP_DAY_END_H_

#include <cstdint>

#include "core/date_time.h"
#include "core/system_result.h"
#include "platform/clock.h"

namespace kepstamp {

// The first second after the local date (its time of day is not read), in
// seconds since the epoch: the start of the next day, so that a day of 23
// or 25 hours ends where its clock says. A date the time zone cannot place
// is the clock's failure.
SystemResult EndOfLocalDay(Clock& clock, const DateTime& date,
                           std::int64_t* seconds);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_DAY_END_H_
