// Opens /dev/null on the standard descriptors the run was started without.
#include "platform/posix/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/retry.h"

namespace kepstamp {

StandardStreams FillClosedStandardStreams() {
  StandardStreams streams;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: those below it are open.
    int null =
        RetryOnInterrupt([] { return ::open("/dev/null", O_RDWR | O_NOCTTY); });
    if (null < 0) return streams;
    if (null != fd) {
      (void)::close(null);  // not the descriptor missing: opened for nothing
      return streams;
    }
    if (fd == STDOUT_FILENO) streams.output_closed = true;
  }
  streams.filled = true;
  return streams;
}

}  // namespace kepstamp
