// Windows file times as the program counts time: seconds since the epoch.
#ifndef KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_
#define KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_

#include <cstdint>

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// FILETIME counts 100-nanosecond steps from 1 January 1601 (UTC).
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

inline std::uint64_t Ticks(const FILETIME& time) {
  ULARGE_INTEGER ticks{};
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return ticks.QuadPart;
}

// The whole seconds, as a POSIX modification time in seconds counts them.
inline std::int64_t UnixSeconds(const FILETIME& time) {
  return static_cast<std::int64_t>(Ticks(time) / kTicksPerSecond) -
         kSecondsFrom1601To1970;
}

// The nanoseconds within that second.
inline std::int64_t NanosecondsOfSecond(const FILETIME& time) {
  return static_cast<std::int64_t>(Ticks(time) % kTicksPerSecond) * 100;
}

// The start of a second since the epoch, for dates from 1601 on.
inline FILETIME FileTimeOfUnixSeconds(std::int64_t seconds) {
  ULARGE_INTEGER ticks{};
  ticks.QuadPart =
      static_cast<std::uint64_t>(seconds + kSecondsFrom1601To1970) *
      kTicksPerSecond;
  FILETIME time{};
  time.dwLowDateTime = ticks.LowPart;
  time.dwHighDateTime = ticks.HighPart;
  return time;
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_FILE_TIME_H_
