// The local clock and file times, on Windows.
#include "core/failure_numbers.h"
#include "platform/win32_errors.h"
#include "platform/win32_services.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

// FILETIME counts 100-nanosecond steps from 1 January 1601.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

}  // namespace

DateTime LocalNow() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  DateTime now;
  now.year = local.wYear;
  now.month = local.wMonth;
  now.day = local.wDay;
  now.hour = local.wHour;
  now.minute = local.wMinute;
  now.second = local.wSecond > 59 ? 59 : local.wSecond;
  now.weekday = local.wDayOfWeek + 1;  // Sunday is 1, as on DOS
  return now;
}

std::int64_t UnixSeconds(const FILETIME& time) {
  ULARGE_INTEGER ticks{};
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<std::int64_t>(ticks.QuadPart / kTicksPerSecond) -
         kSecondsFrom1601To1970;
}

SystemResult LocalMidnightSeconds(const DateTime& date, std::int64_t* seconds) {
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
    return FailedWith(kIllegalFunctionCall, ErrorText(::GetLastError()));
  *seconds = UnixSeconds(time);
  return Succeeded();
}

}  // namespace kepstamp::win32
