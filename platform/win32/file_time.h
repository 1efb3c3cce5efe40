// Windows file times as the program counts time: seconds since the epoch.
#ifndef KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_
#define KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_

#include <cstdint>

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// FILETIME counts 100-nanosecond steps from 1 January 1601 (UTC); the
// fraction of a second is dropped, as a POSIX modification time in seconds
// drops it.
inline std::int64_t UnixSeconds(const FILETIME& time) {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  ULARGE_INTEGER ticks{};
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<std::int64_t>(ticks.QuadPart / kTicksPerSecond) -
         kSecondsFrom1601To1970;
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_
