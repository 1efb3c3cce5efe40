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

// The fields of a local time as the rules read them.
DateTime FromLocalFields(const std::tm& local) {
  DateTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  time.weekday = local.tm_wday + 1;
  return time;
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
  *now = FromLocalFields(local);
  return Succeeded();
}

SystemResult HostClock::LocalSeconds(const DateTime& local,
                                     std::int64_t* seconds) {
  ::tzset();
  std::tm fields{};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  fields.tm_isdst = -1;  // whatever daylight saving time says then
  // No time of the supported range is the second before 1970.
  std::time_t at = std::mktime(&fields);
  if (at == static_cast<std::time_t>(-1))
    return ClockFailure("the date has no local time");
  *seconds = static_cast<std::int64_t>(at);
  return Succeeded();
}

SystemResult HostClock::LocalTimeAt(std::int64_t seconds, DateTime* local) {
  ::tzset();
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm fields{};
  if (::localtime_r(&at, &fields) == nullptr)
    return ClockFailure("the time cannot be read as a local time");
  *local = FromLocalFields(fields);
  return Succeeded();
}

}  // namespace kepstamp
