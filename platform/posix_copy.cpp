// The copy of one member to its target: whole under the target's name, or
// not there at all, and never any harm to the source.
//
// The data goes to a temporary file beside the target, is flushed to disk,
// and is then renamed over the target. The temporary name starts with "."
// so that it can never be taken for a member of any file set.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/errno_failures.h"
#include "platform/failure.h"
#include "platform/posix_system.h"
#include "platform/temporary_name.h"
#include "platform/unique_fd.h"

namespace kepstamp {
namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 30;
constexpr std::size_t kFallbackBuffer = 256 * 1024;

CopyOutcome Failed(int failure_number, int error) {
  CopyOutcome outcome;
  outcome.status = CopyStatus::kFailed;
  outcome.failure_number = failure_number;
  outcome.reason = std::strerror(error);
  return outcome;
}

// Writes all of a buffer, looping on short counts. Answers 0 or an errno.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int CopyByReadWrite(int in, int out) {
  std::unique_ptr<char[]> buffer(new char[kFallbackBuffer]);
  for (;;) {
    ssize_t got = ::read(in, buffer.get(), kFallbackBuffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (int error = WriteAll(out, buffer.get(), static_cast<std::size_t>(got)))
      return error;
  }
}

#if defined(__linux__)
bool KernelRefusedCopy(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL ||
         error == EOPNOTSUPP || error == EPERM || error == EBADF;
}
#endif

// Copies all data from in to out. Answers 0 or an errno.
int CopyData(int in, int out) {
#if defined(__linux__)
  for (bool first = true;; first = false) {
    ssize_t copied =
        ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
    if (copied < 0) {
      if (errno == EINTR) continue;
      if (first && KernelRefusedCopy(errno)) break;
      return errno;
    }
    if (copied == 0) {
      // Some file systems answer 0 for files whose size they do not know;
      // the plain loop reads whatever there is.
      if (first) break;
      return 0;
    }
  }
#endif
  return CopyByReadWrite(in, out);
}

// Gives the copy the source's permission bits and times, flushes it to disk
// and closes it. Answers 0 or an errno.
int FinishCopy(UniqueFd* out, const struct stat& source) {
  if (::fchmod(out->get(), source.st_mode & 0777) != 0) return errno;
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(out->get(), times) != 0) return errno;
  if (::fsync(out->get()) != 0) return errno;
  if (out->Close() != 0) return errno;
  return 0;
}

}  // namespace

CopyOutcome PosixSystem::CopyFile(const std::string& source,
                                  const std::string& target) {
  // Non-blocking, so that a FIFO put in the member's place cannot hang the
  // run; everything below is judged on the open descriptor, not the name.
  UniqueFd in(
      ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!in.valid()) return Failed(FailureForExistingOpen(errno), errno);
  struct stat source_status {};
  if (::fstat(in.get(), &source_status) != 0)
    return Failed(FailureForWrite(errno), errno);
  if (!S_ISREG(source_status.st_mode)) {
    CopyOutcome outcome;
    outcome.failure_number = kPathFileAccessError;
    outcome.reason = "not a regular file";
    return outcome;
  }
  int flags = ::fcntl(in.get(), F_GETFL);
  if (flags >= 0) ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);

  struct stat target_status {};
  if (::fstatat(AT_FDCWD, target.c_str(), &target_status,
                AT_SYMLINK_NOFOLLOW) == 0 &&
      target_status.st_dev == source_status.st_dev &&
      target_status.st_ino == source_status.st_ino) {
    CopyOutcome outcome;
    outcome.status = CopyStatus::kSameFile;
    return outcome;
  }

  std::string temporary = TemporaryNameTemplate();
  UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) return Failed(FailureForOpen(errno), errno);

  int error = CopyData(in.get(), out.get());
  if (error == 0) error = FinishCopy(&out, source_status);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    out.Close();
    ::unlink(temporary.c_str());
    return Failed(FailureForWrite(error), error);
  }
  CopyOutcome outcome;
  outcome.status = CopyStatus::kCopied;
  return outcome;
}

}  // namespace kepstamp
