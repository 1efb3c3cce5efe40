// The one retry of a system call that a signal interrupted.
//
// The run ignores the signals that could end it, but a stopped and continued
// process, or a lease break waited for, still interrupts slow calls. Each
// call is simply made again.
#ifndef KEPSTAMP_PLATFORM_POSIX_RETRY_H_
#define KEPSTAMP_PLATFORM_POSIX_RETRY_H_

#include <cerrno>

namespace kepstamp {

// Calls f until it answers anything but -1 with errno EINTR; answers that.
template <class F>
auto RetryOnInterrupt(F f) -> decltype(f()) {
  for (;;) {
    auto result = f();
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_RETRY_H_
