// The local clock, with TZ honoured.
#include <ctime>

#include "platform/posix_system.h"

namespace kepstamp {

DateTime PosixSystem::ReadClock() {
  DateTime now;
  ::tzset();  // localtime_r need not read TZ by itself
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  if (seconds == static_cast<std::time_t>(-1) ||
      ::localtime_r(&seconds, &local) == nullptr) {
    return now;  // year 0: outside every supported range
  }
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  now.weekday = local.tm_wday + 1;
  return now;
}

std::int64_t PosixSystem::StartOfLocalDay(const DateTime& date) {
  ::tzset();
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_isdst = -1;  // whatever daylight saving time says that day
  return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace kepstamp
