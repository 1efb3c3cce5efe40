// Writes to the record files: the locked one-line write to the activity log
// and the truncation of the run marker.
//
// Both are opened without following a symbolic link, and refused when they
// have a second hard link: a link planted in a directory that others can
// write would otherwise let a root run create, write or truncate any file on
// the machine (a hard link needs no more than that, where the system does
// not protect hard links).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

#include "core/failure_numbers.h"
#include "platform/held_file_wait.h"
#include "platform/host_system.h"
#include "platform/posix/errno_failures.h"
#include "platform/posix/file_io.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/retry.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {
namespace {

// A lock held for longer than a concurrent run holds it (a file server's
// byte-range lock, a stuck program) is waited for as held_file_wait.h says.
constexpr int kLockPauseMilliseconds = 10;
constexpr int kLockTries = HeldFileTries(kLockPauseMilliseconds);

// Answers 0 or an errno.
int Pause(int milliseconds) {
  timespec left{0, static_cast<long>(milliseconds) * 1000 * 1000};
  if (RetryOnInterrupt([&] { return ::nanosleep(&left, &left); }) != 0)
    return errno;
  return 0;
}

// Locks the whole file for writing. Answers 0, EAGAIN when another holder
// kept it for the whole wait, or another errno.
int LockWholeFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  for (int tries = 1;; ++tries) {
    if (RetryOnInterrupt([&] { return ::fcntl(fd, F_SETLK, &lock); }) == 0)
      return 0;
    if (errno != EAGAIN && errno != EACCES) return errno;
    if (tries == kLockTries) return EAGAIN;
    if (int error = Pause(kLockPauseMilliseconds)) return error;
  }
}

// Reads exactly size bytes at offset. Answers 0 or an errno.
int ReadAt(int fd, char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t got =
        RetryOnInterrupt([&] { return ::pread(fd, data, size, offset); });
    if (got < 0) return errno;
    if (got == 0) return EIO;  // the file shrank while it was read
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
  return 0;
}

// A record file that could not be opened as a regular file of its own: the
// open's answer, mapped.
SystemResult OpenFailure(int error) {
  if (error == kNotRegularFile)
    return FailedWith(kPathFileAccessError, "not a regular file");
  return FailedWithErrno(FailureForOpen(error), error);
}

// A record file that is also known by another name, perhaps one outside
// this directory that another user linked it from: refused like a symbolic
// link, before anything is written or cut.
bool HasAnotherName(const struct stat& status) { return status.st_nlink > 1; }

SystemResult AnotherNameFailure() {
  return FailedWith(kPathFileAccessError, "the file has another hard link");
}

// Opens the log for reading and writing, creating it when absent. An
// append-only log (chattr +a, as an audit trail is protected) refuses a
// plain open for writing with EPERM; it is opened for appending instead, and
// *appending says so. Answers as OpenRegularFile does.
int OpenLog(const std::string& name, UniqueFd* file, struct stat* status,
            bool* appending) {
  *appending = false;
  const int error =
      OpenRegularFile(name.c_str(), O_RDWR | O_CREAT, file, status);
  if (error != EPERM) return error;
  // The first refusal is the one to tell.
  if (OpenRegularFile(name.c_str(), O_RDWR | O_APPEND, file, status) != 0)
    return error;
  *appending = true;
  return 0;
}

// Puts the file back as it was before a line that could not be written
// whole: the bytes the line went over, and the old length. Answers 0 or the
// errno of the step that failed; the failure the caller reports stays the
// line's own either way.
int Restore(int fd, const std::string& tail, off_t tail_start,
            off_t line_offset, off_t old_size) {
  if (line_offset < old_size) {
    std::size_t skip = static_cast<std::size_t>(line_offset - tail_start);
    if (int error =
            WriteAllAt(fd, tail.data() + skip, tail.size() - skip, line_offset))
      return error;
  }
  if (::ftruncate(fd, old_size) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

SystemResult HostRecordFiles::WriteRecordLine(const std::string& name,
                                              std::string_view line,
                                              std::size_t tail_window,
                                              LineOffsetRule rule,
                                              Failed* failed_step) {
  auto failed = [failed_step](Failed step, SystemResult result) {
    *failed_step = step;
    return result;
  };
  auto write_failed = [&](Failed step, int error) {
    return failed(step, FailedWithErrno(FailureForWrite(error), error));
  };
  // Never through a link, never a FIFO or device, but waiting for a lease on
  // the log as any plain open would.
  bool appending = false;
  UniqueFd file;
  struct stat status {};
  if (int error = OpenLog(name, &file, &status, &appending))
    return failed(Failed::kLogOpen, OpenFailure(error));
  if (HasAnotherName(status))
    return failed(Failed::kLogOpen, AnotherNameFailure());

  // A file system without locks (NFS without lockd, some FUSE mounts) gets
  // the line unlocked, as DOS wrote it: two runs at once there may then
  // lose one of their lines.
  int locked = LockWholeFile(file.get());
  if (locked == ENOLCK || locked == EOPNOTSUPP || locked == ENOSYS) locked = 0;
  if (int error = locked) {
    if (error == EAGAIN)
      return failed(Failed::kLogLock,
                    FailedWith(kPermissionDenied, "the log stayed locked"));
    return write_failed(Failed::kLogLock, error);
  }
  // The size is taken again under the lock: another run may have just
  // added its line.
  if (::fstat(file.get(), &status) != 0)
    return write_failed(Failed::kLogWrite, errno);
  const off_t old_size = status.st_size;
  const off_t tail_start = old_size > static_cast<off_t>(tail_window)
                               ? old_size - static_cast<off_t>(tail_window)
                               : 0;
  std::string tail(static_cast<std::size_t>(old_size - tail_start), '\0');
  if (int error = ReadAt(file.get(), tail.data(), tail.size(), tail_start))
    return write_failed(Failed::kLogWrite, error);

  const off_t line_offset =
      static_cast<off_t>(rule(tail, static_cast<std::uint64_t>(old_size)));
  // An append-only log can only grow at its end: a line that belongs over
  // an end-of-file mark before it cannot be written where it must go.
  if (appending && line_offset != old_size)
    return failed(Failed::kLogOpen,
                  FailedWith(kPathFileAccessError,
                             "the log is append-only and ends in a mark"));
  // One write, so that a reader never sees half a line; a short count is a
  // full disk. Appending, the system puts it at the end itself.
  ssize_t written = RetryOnInterrupt([&] {
    return appending
               ? ::write(file.get(), line.data(), line.size())
               : ::pwrite(file.get(), line.data(), line.size(), line_offset);
  });
  // What went wrong stays the failure reported, whether or not the log can
  // be put back; an append-only log cannot be cut back at all.
  auto restore = [&] {
    if (!appending)
      (void)Restore(file.get(), tail, tail_start, line_offset, old_size);
  };
  if (written != static_cast<ssize_t>(line.size())) {
    int error = written < 0 ? errno : ENOSPC;
    restore();
    return write_failed(Failed::kLogWrite, error);
  }
  if (::fsync(file.get()) != 0) {
    int error = errno;
    restore();
    return write_failed(Failed::kLogFlush, error);
  }
  if (file.Close() != 0) return write_failed(Failed::kLogClose, errno);
  return Succeeded();
}

SystemResult HostRecordFiles::TruncateRecordFile(const std::string& name) {
  // A link, FIFO or device in the marker's place is refused, not opened; the
  // file is cut only once it is known to have no other name.
  UniqueFd file;
  struct stat status {};
  if (int error =
          OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT, &file, &status))
    return OpenFailure(error);
  if (HasAnotherName(status)) return AnotherNameFailure();
  // Cut even when empty: the marker's modification time tells when the
  // last copying run was.
  if (RetryOnInterrupt([&] { return ::ftruncate(file.get(), 0); }) != 0)
    return FailedWithErrno(FailureForOpen(errno), errno);
  if (file.Close() != 0) return FailedWithErrno(FailureForWrite(errno), errno);
  return Succeeded();
}

SystemResult HostRecordFiles::ReadRecordTail(const std::string& name,
                                             std::size_t max_bytes,
                                             std::string* tail,
                                             bool* starts_file) {
  UniqueFd file;
  struct stat status {};
  if (int error = OpenRegularFile(name.c_str(), O_RDONLY, &file, &status))
    return OpenFailure(error);
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t start = size > max_bytes ? size - max_bytes : 0;
  tail->assign(static_cast<std::size_t>(size - start), '\0');
  if (int error = ReadAt(file.get(), tail->data(), tail->size(),
                         static_cast<off_t>(start)))
    return FailedWithErrno(FailureForWrite(error), error);
  *starts_file = start == 0;
  // Opened for reading only: a close that fails loses nothing.
  (void)file.Close();
  return Succeeded();
}

}  // namespace kepstamp
