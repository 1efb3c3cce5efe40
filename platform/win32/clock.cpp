// The local clock, and local times as seconds since the epoch and back, on
// Windows.
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_time.h"
#include "platform/win32/windows.h"

namespace kepstamp {

namespace {

// The fields of a local time as the rules read them.
DateTime FromLocalFields(const SYSTEMTIME& local) {
  DateTime time;
  time.year = local.wYear;
  time.month = local.wMonth;
  time.day = local.wDay;
  time.hour = local.wHour;
  time.minute = local.wMinute;
  time.second = local.wSecond > 59 ? 59 : local.wSecond;
  time.weekday = local.wDayOfWeek + 1;  // Sunday is 1, as on DOS
  return time;
}

// The rules of daylight saving time of that year, not of today's, where the
// system knows them.
bool ZoneOfYear(WORD year, TIME_ZONE_INFORMATION* zone) {
  return ::GetTimeZoneInformationForYear(year, nullptr, zone) != 0;
}

}  // namespace

// GetLocalTime cannot fail.
SystemResult HostClock::ReadClock(DateTime* now) {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  *now = FromLocalFields(local);
  return Succeeded();
}

SystemResult HostClock::LocalSeconds(const DateTime& local,
                                     std::int64_t* seconds) {
  SYSTEMTIME fields{};
  fields.wYear = static_cast<WORD>(local.year);
  fields.wMonth = static_cast<WORD>(local.month);
  fields.wDay = static_cast<WORD>(local.day);
  fields.wHour = static_cast<WORD>(local.hour);
  fields.wMinute = static_cast<WORD>(local.minute);
  fields.wSecond = static_cast<WORD>(local.second);
  SYSTEMTIME universal{};
  FILETIME time{};
  TIME_ZONE_INFORMATION zone{};
  const bool have_year = ZoneOfYear(fields.wYear, &zone);
  if (::TzSpecificLocalTimeToSystemTime(have_year ? &zone : nullptr, &fields,
                                        &universal) == 0 ||
      ::SystemTimeToFileTime(&universal, &time) == 0)
    return win32::FailedWithError(kIllegalFunctionCall, ::GetLastError());
  *seconds = win32::UnixSeconds(time);
  return Succeeded();
}

// At the zone's offset now, as Windows shows a file's time (the time zone's
// rules for that file's year would be exact, but wine's functions that
// read them do not return while the clock reads the 1750s, as tests set
// it).
SystemResult HostClock::LocalTimeAt(std::int64_t seconds, DateTime* local) {
  const FILETIME time = win32::FileTimeOfUnixSeconds(seconds);
  FILETIME local_time{};
  SYSTEMTIME fields{};
  if (::FileTimeToLocalFileTime(&time, &local_time) == 0 ||
      ::FileTimeToSystemTime(&local_time, &fields) == 0)
    return win32::FailedWithError(kIllegalFunctionCall, ::GetLastError());
  *local = FromLocalFields(fields);
  return Succeeded();
}

}  // namespace kepstamp
