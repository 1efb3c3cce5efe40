// Opens a regular file of the current directory without following a link
// or opening a special file put in its place.
#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/file_io.h"
#include "platform/posix/retry.h"

namespace kepstamp {
namespace {

int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
  // A lease break is waited for interruptibly: a signal must not turn it
  // into a failure.
  return RetryOnInterrupt([&] { return ::open(name, flags, mode); });
}

// The way without a path-only descriptor: a non-blocking open, so that a
// FIFO cannot hang it, made blocking again for the reads and writes. A lease
// then fails the open at once (EAGAIN) where the other way waits for it.
// `checked` is the file already found regular, or null.
int OpenWithoutBlocking(const char* name, int access,
                        const struct stat* checked, UniqueFd* file,
                        struct stat* status) {
  // Cut only once it is known to be the file checked.
  const bool truncate = (access & O_TRUNC) != 0;
  UniqueFd opened(OpenRetrying(name, (access & ~O_TRUNC) | O_NOFOLLOW |
                                         O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.valid()) return errno == ELOOP ? kNotRegularFile : errno;
  const int fd = opened.get();
  if (::fstat(fd, status) != 0) return errno;
  if (!S_ISREG(status->st_mode) ||
      (checked != nullptr && !SameFile(*checked, *status)))
    return kNotRegularFile;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  if (truncate && (::ftruncate(fd, 0) != 0 || ::fstat(fd, status) != 0))
    return errno;
  file->Reset(opened.Release());
  return 0;
}

// Opens the file if it is there.
int OpenExisting(const char* name, int access, UniqueFd* file,
                 struct stat* status) {
#if defined(O_PATH)
  // A path-only descriptor opens nothing: a link is the link itself, a
  // device or FIFO is not opened. Once it is known to be a regular file, it
  // is opened for real through the descriptor, so it is that same file.
  UniqueFd path(::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!path.valid()) return errno;
  struct stat found {};
  if (::fstat(path.get(), &found) != 0) return errno;
  if (!S_ISREG(found.st_mode)) return kNotRegularFile;
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", path.get());
  UniqueFd opened(OpenRetrying(self, access | O_NOCTTY | O_CLOEXEC));
  if (!opened.valid()) {
    // Without /proc the descriptor cannot be reopened.
    if (errno == ENOENT)
      return OpenWithoutBlocking(name, access, &found, file, status);
    return errno;
  }
  if (::fstat(opened.get(), status) != 0) return errno;
  // Cannot happen: the path-only descriptor held the file.
  if (!SameFile(found, *status)) return kNotRegularFile;
  file->Reset(opened.Release());
  return 0;
#else
  return OpenWithoutBlocking(name, access, nullptr, file, status);
#endif
}

}  // namespace

int OpenRegularFileToRead(const char* name, UniqueFd* file,
                          struct stat* status) {
  UniqueFd opened(OpenRetrying(
      name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.valid()) {
    if (errno == ELOOP) return kNotRegularFile;
    // A lease that the holder has to give up first, or a name that no
    // open of data reaches.
    if (errno == EWOULDBLOCK || errno == ENXIO)
      return OpenRegularFile(name, O_RDONLY, file, status);
    return errno;
  }
  if (::fstat(opened.get(), status) != 0) return errno;
  if (!S_ISREG(status->st_mode)) return kNotRegularFile;
  // Reads of a regular file do not block anyway; the flag goes, so that no
  // file system can answer a read of it as one that would have to wait.
  // Clearing every status flag clears this one alone: none other was set.
  if (::fcntl(opened.get(), F_SETFL, 0) != 0) return errno;
  file->Reset(opened.Release());
  return 0;
}

int OpenRegularFile(const char* name, int access, UniqueFd* file,
                    struct stat* status, mode_t create_mode) {
  const bool create = (access & O_CREAT) != 0;
  access &= ~(O_CREAT | O_EXCL);
  for (int attempt = 1;; ++attempt) {
    const int error = OpenExisting(name, access, file, status);
    if (!create || error != ENOENT || attempt == 3) return error;
    // Made anew, so that nothing another process puts there meanwhile (a
    // link, a FIFO) is opened instead.
    UniqueFd made(OpenRetrying(
        name, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
        create_mode));
    if (made.valid()) {
      if (::fstat(made.get(), status) != 0) return errno;
      file->Reset(made.Release());
      return 0;
    }
    if (errno != EEXIST) return errno;
    // Made by another process just now: open what is there.
  }
}

}  // namespace kepstamp
