// The local clock, and local times as seconds since the epoch and back.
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
  // The second since the epoch at which the local clock read that date and
  // time of day (its weekday is not read): with 0:00:00, where the date
  // began. A time the time zone cannot place is an Illegal function call.
  virtual SystemResult LocalSeconds(const DateTime& local,
                                    std::int64_t* seconds) = 0;
  // What the local clock read at that second since the epoch (on Windows,
  // at the zone's offset now, as Windows shows a file's time); a second the
  // time zone cannot place is an Illegal function call.
  virtual SystemResult LocalTimeAt(std::int64_t seconds, DateTime* local) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_CLOCK_H_
