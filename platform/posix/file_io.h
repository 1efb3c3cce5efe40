// Small operations on open files that the POSIX side shares.
#ifndef KEPSTAMP_PLATFORM_POSIX_FILE_IO_H_
#define KEPSTAMP_PLATFORM_POSIX_FILE_IO_H_

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix/retry.h"

namespace kepstamp {

// Whether two status records are of one file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of a buffer at an offset, looping on short counts. Answers 0,
// ENOSPC for a write that takes nothing, or an errno.
inline int WriteAllAt(int fd, const char* data, std::size_t size,
                      off_t offset) {
  while (size > 0) {
    ssize_t written =
        RetryOnInterrupt([&] { return ::pwrite(fd, data, size, offset); });
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return 0;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_FILE_IO_H_
