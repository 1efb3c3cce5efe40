// The local clock, and where a local date begins, on Windows.
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_time.h"
#include "platform/win32/windows.h"

namespace kepstamp {

// GetLocalTime cannot fail.
SystemResult HostClock::ReadClock(DateTime* now) {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  now->year = local.wYear;
  now->month = local.wMonth;
  now->day = local.wDay;
  now->hour = local.wHour;
  now->minute = local.wMinute;
  now->second = local.wSecond > 59 ? 59 : local.wSecond;
  now->weekday = local.wDayOfWeek + 1;  // Sunday is 1, as on DOS
  return Succeeded();
}

SystemResult HostClock::StartOfLocalDay(const DateTime& date,
                                        std::int64_t* seconds) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(date.year);
  local.wMonth = static_cast<WORD>(date.month);
  local.wDay = static_cast<WORD>(date.day);
  SYSTEMTIME universal{};
  FILETIME time{};
  // The rules of daylight saving time of that year, not of today's, where
  // the system knows them.
  TIME_ZONE_INFORMATION zone{};
  const bool have_year =
      ::GetTimeZoneInformationForYear(local.wYear, nullptr, &zone) != 0;
  if (::TzSpecificLocalTimeToSystemTime(have_year ? &zone : nullptr, &local,
                                        &universal) == 0 ||
      ::SystemTimeToFileTime(&universal, &time) == 0)
    return win32::FailedWithError(kIllegalFunctionCall, ::GetLastError());
  *seconds = win32::UnixSeconds(time);
  return Succeeded();
}

}  // namespace kepstamp
