// The local clock, with TZ honoured.
#include <cerrno>
#include <ctime>

#include "platform/host_system.h"
#include "platform/posix/errno_failures.h"

namespace kepstamp {
namespace {

SystemResult ClockFailure(const char* reason) {
  return FailedWith(kIllegalFunctionCall, reason);
}

}  // namespace

SystemResult HostClock::ReadClock(DateTime* now) {
  ::tzset();  // localtime_r need not read TZ by itself
  std::time_t seconds = std::time(nullptr);
  if (seconds == static_cast<std::time_t>(-1))
    return FailedWithErrno(kIllegalFunctionCall, errno);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr)
    return ClockFailure("the clock cannot be read as a local time");
  now->year = local.tm_year + 1900;
  now->month = local.tm_mon + 1;
  now->day = local.tm_mday;
  now->hour = local.tm_hour;
  now->minute = local.tm_min;
  now->second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  now->weekday = local.tm_wday + 1;
  return Succeeded();
}

SystemResult HostClock::StartOfLocalDay(const DateTime& date,
                                        std::int64_t* seconds) {
  ::tzset();
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_isdst = -1;  // whatever daylight saving time says that day
  // No date of the supported range is the second before 1970.
  std::time_t start = std::mktime(&local);
  if (start == static_cast<std::time_t>(-1))
    return ClockFailure("the date has no local time");
  *seconds = static_cast<std::int64_t>(start);
  return Succeeded();
}

}  // namespace kepstamp
