// The one wait for a file that another program holds for a moment, the same
// on both systems: the log locked by a concurrent run or opened by a backup
// agent without sharing, and on Windows also a target that a viewer, an
// indexer or another run has open.
//
// A concurrent run holds such a file for milliseconds; a holder that keeps
// it about ten seconds is not a run, and the wait ends. The wait is measured
// on the monotonic clock, which a clock set by an administrator (or frozen
// by a test) does not move, and which a loaded machine, whose pauses last
// longer than asked, cannot stretch. Should that clock stand still all the
// same, the pauses alone end the wait once they make up its length.
#ifndef KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_
#define KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_

#include <chrono>
#include <cstdint>

namespace kepstamp {

inline constexpr std::int64_t kHeldFileWaitMilliseconds = 10'000;

// Milliseconds on the monotonic clock, from an arbitrary start.
inline std::int64_t MonotonicMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How one system waits: the pause between tries, as that system sleeps
// well (POSIX 10 ms, so that a concurrent run's lock is taken soon after it
// goes; Windows 50 ms, because its Sleep rounds a pause up to the system's
// timer tick), the pause itself, and the clock (a test gives its own).
struct HeldFileWait {
  std::int64_t pause_milliseconds;
  void (*pause)(std::int64_t milliseconds);
  std::int64_t (*now)() = &MonotonicMilliseconds;
};

// Calls attempt, which answers 0 or the system's code, again after a pause
// while held(code) takes the answer for another program's passing hold, and
// until the wait is over. Answers the last answer.
template <typename Attempt, typename Held>
auto RetriedWhileHeld(const HeldFileWait& wait, Attempt&& attempt, Held&& held)
    -> decltype(attempt()) {
  const std::int64_t start = wait.now();
  std::int64_t paused = 0;
  for (;;) {
    const auto answer = attempt();
    if (answer == 0 || !held(answer)) return answer;
    if (wait.now() - start >= kHeldFileWaitMilliseconds ||
        paused >= kHeldFileWaitMilliseconds)
      return answer;
    wait.pause(wait.pause_milliseconds);
    paused += wait.pause_milliseconds;
  }
}

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_
