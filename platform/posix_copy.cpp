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
#include "platform/temporary_files.h"
#include "platform/unique_fd.h"

namespace kepstamp {
namespace {

// Copied in pieces so that the disk can start writing each one while the
// next is copied: the fsync at the end then waits for little.
constexpr std::size_t kCopyChunk = std::size_t{8} << 20;
constexpr std::size_t kFallbackBuffer = 256 * 1024;

CopyOutcome WithStatus(CopyStatus status) {
  CopyOutcome outcome;
  outcome.status = status;
  return outcome;
}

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

// Asks the kernel to start writing a range to disk now, without waiting. A
// hint only: the fsync at the end reports any error.
void StartWriteback(int fd, off_t offset, off_t length) {
#if defined(__linux__)
  ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)length;
#endif
}

// Copies up to limit bytes (all of them when limit is negative) with plain
// reads and writes. Answers 0 or an errno.
int CopyByReadWrite(int in, int out, off_t limit) {
  std::unique_ptr<char[]> buffer(new char[kFallbackBuffer]);
  off_t written = 0, unflushed = 0;
  while (limit != 0) {
    std::size_t want = kFallbackBuffer;
    if (limit > 0 && static_cast<off_t>(want) > limit)
      want = static_cast<std::size_t>(limit);
    ssize_t got = ::read(in, buffer.get(), want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (int error = WriteAll(out, buffer.get(), static_cast<std::size_t>(got)))
      return error;
    if (limit > 0) limit -= got;
    written += got;
    if ((unflushed += got) >= static_cast<off_t>(kCopyChunk)) {
      StartWriteback(out, written - unflushed, unflushed);
      unflushed = 0;
    }
  }
  return 0;
}

#if defined(__linux__)
bool KernelRefusedCopy(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL ||
         error == EOPNOTSUPP || error == EPERM || error == EBADF;
}
#endif

// Copies the file as it was when it was opened: as many bytes as its size
// was then, or fewer if it shrank, so that a member written to meanwhile
// still gives a copy of one consistent length. A size of 0 may be a file
// system that does not know the size; it is read to its end. Answers 0 or an
// errno.
int CopyData(int in, int out, off_t size) {
  off_t done = 0;
#if defined(__linux__)
  while (done < size) {
    std::size_t want = kCopyChunk;
    if (static_cast<off_t>(want) > size - done)
      want = static_cast<std::size_t>(size - done);
    ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
    if (copied < 0) {
      if (errno == EINTR) continue;
      if (done == 0 && KernelRefusedCopy(errno)) break;
      return errno;
    }
    if (copied == 0) {
      if (done == 0) break;  // the plain loop reads whatever there is
      return 0;              // the file shrank
    }
    StartWriteback(out, done, copied);
    done += copied;
  }
  if (size > 0 && done == size) return 0;
#endif
  return CopyByReadWrite(in, out, size > 0 ? size - done : -1);
}

// Gives the copy the source's permission bits and times and flushes it to
// disk. Answers 0 or an errno.
int FinishCopy(int out, const struct stat& source) {
  if (::fchmod(out, source.st_mode & 0777) != 0) return errno;
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(out, times) != 0) return errno;
  if (::fsync(out) != 0) return errno;
  return 0;
}

// Gives the temporary file the target's name only if no file has it. Answers
// 0, EEXIST, or another errno.
int RenameWithoutReplacing(const std::string& temporary,
                           const std::string& target) {
#if defined(__linux__)
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A second name for the file, made only when free; then the first goes.
  if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

void PosixSystem::TidyAbandonedCopies() { RemoveAbandonedTemporaryFiles(); }

std::optional<std::int64_t> PosixSystem::ModificationTime(
    const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return static_cast<std::int64_t>(status.st_mtim.tv_sec);
}

CopyOutcome PosixSystem::CopyFile(const std::string& source,
                                  const std::string& target,
                                  const CopyConditions& conditions) {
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
  if (conditions.modified_before &&
      !(source_status.st_mtim.tv_sec < *conditions.modified_before))
    return WithStatus(CopyStatus::kSourceChanged);
  int flags = ::fcntl(in.get(), F_GETFL);
  if (flags >= 0) ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);

  struct stat target_status {};
  if (::fstatat(AT_FDCWD, target.c_str(), &target_status,
                AT_SYMLINK_NOFOLLOW) == 0 &&
      target_status.st_dev == source_status.st_dev &&
      target_status.st_ino == source_status.st_ino)
    return WithStatus(CopyStatus::kSameFile);

  // Locked until the file has its final name: a temporary file that is not
  // locked is one that a crashed run left, and may be tidied away.
  std::string temporary;
  UniqueFd out(CreateTemporaryFile(&temporary));
  if (!out.valid()) return Failed(FailureForOpen(errno), errno);

  int error = CopyData(in.get(), out.get(), source_status.st_size);
  if (error == 0) error = FinishCopy(out.get(), source_status);
  if (error == 0 && !conditions.replace_target) {
    error = RenameWithoutReplacing(temporary, target);
    if (error == EEXIST) {
      ::unlink(temporary.c_str());
      return WithStatus(CopyStatus::kTargetExists);
    }
  } else if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failed(FailureForWrite(error), error);
  }
  if (out.Close() != 0) return Failed(FailureForWrite(errno), errno);
  return WithStatus(CopyStatus::kCopied);
}

}  // namespace kepstamp
