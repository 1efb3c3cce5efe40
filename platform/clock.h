// The local clock, and where a local date begins.
#ifndef KEPSTAMP_PLATFORM_CLOCK_H_
#define KEPSTAMP_PLATFORM_CLOCK_H_

#include <cstdint>

#include "core/date_time.h"
#include "core/system_result.h"

namespace kepstamp {

class Clock {
 public:
  virtual ~Clock() = default;

  // The local date and time. A clock that cannot be read, or read as a
  // local time, is an Illegal function call.
  virtual SystemResult ReadClock(DateTime* now) = 0;
  // The first second of a local date, in seconds since the epoch; a date
  // the time zone cannot place is an Illegal function call.
  virtual SystemResult StartOfLocalDay(const DateTime& date,
                                       std::int64_t* seconds) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_CLOCK_H_
