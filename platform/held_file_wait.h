// The one wait for a file that another program holds for a moment, the same
// on both systems: the log locked by a concurrent run, and on Windows also a
// target that a viewer, an indexer or another run has open.
//
// A concurrent run holds such a file for milliseconds; a holder that keeps
// it about ten seconds is not a run, and the wait ends. The wait is counted
// in tries, not read off a clock, so that a clock moved or stopped (in tests,
// or by an administrator) cannot stretch or cut it.
#ifndef KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_
#define KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_

namespace kepstamp {

inline constexpr int kHeldFileWaitMilliseconds = 10'000;

// The tries that make up the wait, with a pause of so many milliseconds
// after each. Each side pauses as its system sleeps well: POSIX 10 ms, so
// that a concurrent run's lock is taken soon after it goes; Windows 50 ms,
// because its Sleep rounds a pause up to the system's timer tick (often
// 15.6 ms), which would stretch a count of shorter pauses.
constexpr int HeldFileTries(int pause_milliseconds) {
  return kHeldFileWaitMilliseconds / pause_milliseconds;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_HELD_FILE_WAIT_H_
