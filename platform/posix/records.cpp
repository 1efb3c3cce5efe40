// The record files on POSIX: opened as regular files of the directory, and
// the primitives of their handle.
//
// They are opened without following a symbolic link, and refused for
// writing when they have a second hard link: a link planted in a directory
// that others can write would otherwise let a root run create, write or
// truncate any file on the machine (a hard link needs no more than that,
// where the system does not protect hard links).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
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

// A pause that a signal cuts short is made whole; one that cannot be made
// at all only makes the wait's pauses shorter, and the wait still ends.
void Pause(std::int64_t milliseconds) {
  timespec left{0, static_cast<long>(milliseconds) * 1000 * 1000};
  (void)RetryOnInterrupt([&] { return ::nanosleep(&left, &left); });
}

// A lock held for longer than a concurrent run holds it (a file server's
// byte-range lock, a stuck program) is waited for as held_file_wait.h says.
constexpr HeldFileWait kLockWait{10, &Pause};

// What fcntl answers while another process holds a conflicting lock.
bool LockHeld(int error) { return error == EAGAIN || error == EACCES; }

// What fcntl answers on a file system without locks (NFS without lockd,
// some FUSE mounts).
bool NoLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

SystemResult WriteFailed(int error) {
  return FailedWithErrno(FailureForWrite(error), error);
}

class PosixRecordFile final : public RecordFile {
 public:
  // Takes the open descriptor over.
  PosixRecordFile(int fd, bool appends) : file_(fd), appends_(appends) {}

  SystemResult Lock(LockKind kind, ByteRange range, bool* locked) override {
    struct flock lock {};
    lock.l_type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    constexpr auto kLargest =
        static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    lock.l_start = static_cast<off_t>(range.offset);
    // A length past what an offset can hold reaches every byte on, as 0
    // does for fcntl.
    lock.l_len = range.length > kLargest - range.offset
                     ? 0
                     : static_cast<off_t>(range.length);
    const int error = RetriedWhileHeld(
        kLockWait,
        [&] {
          return RetryOnInterrupt(
                     [&] { return ::fcntl(file_.get(), F_SETLK, &lock); }) == 0
                     ? 0
                     : errno;
        },
        LockHeld);
    *locked = error == 0;
    if (error == 0 || NoLocksHere(error)) return Succeeded();
    // Only the log is ever locked.
    if (LockHeld(error))
      return FailedWith(kPermissionDenied, "the log stayed locked");
    return WriteFailed(error);
  }

  SystemResult Size(std::uint64_t* size) override {
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0) return WriteFailed(errno);
    *size = static_cast<std::uint64_t>(status.st_size);
    return Succeeded();
  }

  SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                      std::string* data) override {
    data->assign(length, '\0');
    char* into = data->data();
    auto at = static_cast<off_t>(offset);
    while (length > 0) {
      const ssize_t got = RetryOnInterrupt(
          [&] { return ::pread(file_.get(), into, length, at); });
      if (got < 0) return WriteFailed(errno);
      if (got == 0) return WriteFailed(EIO);  // the file shrank meanwhile
      into += got;
      length -= static_cast<std::size_t>(got);
      at += got;
    }
    return Succeeded();
  }

  SystemResult WriteAt(std::uint64_t offset, std::string_view data) override {
    // Appending, the system puts the bytes at the end itself.
    const ssize_t written = RetryOnInterrupt([&] {
      return appends_ ? ::write(file_.get(), data.data(), data.size())
                      : ::pwrite(file_.get(), data.data(), data.size(),
                                 static_cast<off_t>(offset));
    });
    if (written < 0) return WriteFailed(errno);
    // A short count is a full disk.
    if (static_cast<std::size_t>(written) != data.size())
      return WriteFailed(ENOSPC);
    return Succeeded();
  }

  SystemResult Truncate(std::uint64_t length) override {
    // Cutting a file is what an open for output does to it: its failures
    // read as an open's.
    if (RetryOnInterrupt([&] {
          return ::ftruncate(file_.get(), static_cast<off_t>(length));
        }) != 0)
      return FailedWithErrno(FailureForOpen(errno), errno);
    return Succeeded();
  }

  SystemResult Flush() override {
    if (::fsync(file_.get()) != 0) return WriteFailed(errno);
    return Succeeded();
  }

  SystemResult Close() override {
    if (file_.Close() != 0) return WriteFailed(errno);
    return Succeeded();
  }

  bool Appends() const override { return appends_; }

 private:
  UniqueFd file_;
  bool appends_;
};

// A record file that could not be opened as a regular file of its own: the
// open's answer, mapped.
SystemResult OpenFailure(int error) {
  if (error == kNotRegularFile)
    return FailedWith(kPathFileAccessError, "not a regular file");
  return FailedWithErrno(FailureForOpen(error), error);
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

// Opens the record file for the use. Never through a link, never a FIFO or
// device, but waiting for a lease on it as any plain open would.
int OpenForUse(const std::string& name, RecordUse use, UniqueFd* file,
               struct stat* status, bool* appending) {
  *appending = false;
  switch (use) {
    case RecordUse::kLog:
      return OpenLog(name, file, status, appending);
    case RecordUse::kMarker:
      return OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT, file, status);
    case RecordUse::kHistory:
      return OpenRegularFile(name.c_str(), O_RDONLY, file, status);
  }
  return EINVAL;
}

}  // namespace

SystemResult HostRecordFiles::OpenRecordFile(
    const std::string& name, RecordUse use, std::unique_ptr<RecordFile>* file) {
  UniqueFd opened;
  struct stat status {};
  bool appending = false;
  if (int error = OpenForUse(name, use, &opened, &status, &appending))
    return OpenFailure(error);
  // A record file that is also known by another name, perhaps one outside
  // this directory that another user linked it from, is refused like a
  // symbolic link, before anything is written or cut through it.
  if (use != RecordUse::kHistory && status.st_nlink > 1)
    return FailedWith(kPathFileAccessError, "the file has another hard link");
  *file = std::make_unique<PosixRecordFile>(opened.Release(), appending);
  return Succeeded();
}

}  // namespace kepstamp
