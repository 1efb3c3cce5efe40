// The bounded wait of the Windows side, for a file that another program
// holds for a moment (held_file_wait.h): the log locked by a concurrent
// run, a target that a viewer, an indexer or another run has open.
#ifndef KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_
#define KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_

#include "platform/held_file_wait.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

inline constexpr DWORD kHeldPauseMilliseconds = 50;
inline constexpr int kHeldTries = HeldFileTries(kHeldPauseMilliseconds);

// Calls attempt, which answers 0 or a Windows error code, again after a
// pause while it answers an error that held(error) takes for another
// program's passing hold, and at most kHeldTries times in all. Answers the
// last answer.
template <typename Attempt, typename Held>
DWORD RetriedWhileHeld(Attempt&& attempt, Held&& held) {
  for (int tries = 1;; ++tries) {
    const DWORD error = attempt();
    if (error == 0 || !held(error) || tries >= kHeldTries) return error;
    ::Sleep(kHeldPauseMilliseconds);
  }
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_BOUNDED_WAIT_H_
