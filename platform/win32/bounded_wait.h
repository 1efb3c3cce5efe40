// The bounded wait of the Windows side, for a file that another program
// holds for a moment (held_file_wait.h): the log locked by a concurrent
// run, a record file opened without sharing by a backup agent or a viewer,
// a target that a viewer, an indexer or another run has open.
#ifndef KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_
#define KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_

#include <cstdint>
#include <utility>

#include "platform/held_file_wait.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

inline void SleepMilliseconds(std::int64_t milliseconds) {
  ::Sleep(static_cast<DWORD>(milliseconds));
}

inline constexpr HeldFileWait kHeldFileWait{50, &SleepMilliseconds};

// Calls attempt, which answers 0 or a Windows error code, again after a
// pause while it answers an error that held(error) takes for another
// program's passing hold, and until the wait is over. Answers the last
// answer.
template <typename Attempt, typename Held>
DWORD RetriedWhileHeld(Attempt&& attempt, Held&& held) {
  return kepstamp::RetriedWhileHeld(
      kHeldFileWait, std::forward<Attempt>(attempt), std::forward<Held>(held));
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_
