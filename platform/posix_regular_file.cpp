// Opens a regular file of the current directory without following a link
// or opening a special file put in its place.
#include "platform/posix_regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix_file_io.h"
#include "platform/posix_retry.h"
#include "platform/posix_unique_fd.h"

namespace kepstamp {
namespace {

int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
  // A lease break is waited for interruptibly: a signal must not turn it
  // into a failure.
  return RetryOnInterrupt([&] { return ::open(name, flags, mode); });
}

// Hands an open descriptor over, or closes it when the open is refused.
RegularFileOpen Result(int fd, RegularFileOpen opened) {
  if (opened.error == 0 && !opened.not_regular) {
    opened.fd = fd;
  } else {
    ::close(fd);
  }
  return opened;
}

// The way without a path-only descriptor: a non-blocking open, so that a
// FIFO cannot hang it, made blocking again for the reads and writes. A lease
// then fails the open at once (EAGAIN) where the other way waits for it.
// `checked` is the file already found regular, or null.
RegularFileOpen OpenWithoutBlocking(const char* name, int access,
                                    const struct stat* checked) {
  RegularFileOpen opened;
  // Cut only once it is known to be the file checked.
  const bool truncate = (access & O_TRUNC) != 0;
  int fd = OpenRetrying(name, (access & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK |
                                  O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) {
      opened.not_regular = true;  // the name is a symbolic link
    } else {
      opened.error = errno;
    }
    return opened;
  }
  if (::fstat(fd, &opened.status) != 0) {
    opened.error = errno;
  } else if (!S_ISREG(opened.status.st_mode) ||
             (checked != nullptr && !SameFile(*checked, opened.status))) {
    opened.not_regular = true;
  } else {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (truncate &&
         (::ftruncate(fd, 0) != 0 || ::fstat(fd, &opened.status) != 0)))
      opened.error = errno;
  }
  return Result(fd, opened);
}

// Opens the file if it is there.
RegularFileOpen OpenExisting(const char* name, int access) {
#if defined(O_PATH)
  // A path-only descriptor opens nothing: a link is the link itself, a
  // device or FIFO is not opened. Once it is known to be a regular file, it
  // is opened for real through the descriptor, so it is that same file.
  RegularFileOpen opened;
  UniqueFd path(::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!path.valid()) {
    opened.error = errno;
    return opened;
  }
  struct stat found {};
  if (::fstat(path.get(), &found) != 0) {
    opened.error = errno;
    return opened;
  }
  if (!S_ISREG(found.st_mode)) {
    opened.not_regular = true;
    return opened;
  }
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", path.get());
  int fd = OpenRetrying(self, access | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Without /proc the descriptor cannot be reopened.
    if (errno == ENOENT) return OpenWithoutBlocking(name, access, &found);
    opened.error = errno;
    return opened;
  }
  if (::fstat(fd, &opened.status) != 0) {
    opened.error = errno;
  } else if (!SameFile(found, opened.status)) {
    opened.not_regular = true;  // cannot happen: the descriptor held it
  }
  return Result(fd, opened);
#else
  return OpenWithoutBlocking(name, access, nullptr);
#endif
}

}  // namespace

RegularFileOpen OpenRegularFile(const char* name, int access,
                                mode_t create_mode) {
  const bool create = (access & O_CREAT) != 0;
  access &= ~(O_CREAT | O_EXCL);
  for (int attempt = 1;; ++attempt) {
    RegularFileOpen opened = OpenExisting(name, access);
    if (!create || opened.error != ENOENT || attempt == 3) return opened;
    // Made anew, so that nothing another process puts there meanwhile (a
    // link, a FIFO) is opened instead.
    int fd = OpenRetrying(
        name, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
        create_mode);
    if (fd >= 0) {
      RegularFileOpen made;
      if (::fstat(fd, &made.status) != 0) made.error = errno;
      return Result(fd, made);
    }
    if (errno != EEXIST) {
      opened.error = errno;
      return opened;
    }
    // Made by another process just now: open what is there.
  }
}

}  // namespace kepstamp
