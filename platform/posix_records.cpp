// Writes to the record files: the locked one-line write to the activity log
// and the truncation of the run marker.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errno_failures.h"
#include "platform/failure.h"
#include "platform/posix_system.h"
#include "platform/unique_fd.h"

namespace kepstamp {
namespace {

RecordOutcome Failed(RecordStage stage, int failure_number) {
  RecordOutcome outcome;
  outcome.failed_stage = stage;
  outcome.failure_number = failure_number;
  return outcome;
}

int LockWholeFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Reads exactly size bytes at offset. Answers 0 or an errno.
int ReadAt(int fd, char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t got = ::pread(fd, data, size, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return EIO;  // the file shrank under the lock
    data += got;
    size -= static_cast<std::size_t>(got);
    offset += got;
  }
  return 0;
}

// Puts the file back as it was before a line that could not be written
// whole: the bytes the line went over, and the old length.
void Restore(int fd, const std::string& tail, off_t tail_start,
             off_t line_offset, off_t old_size) {
  if (line_offset < old_size) {
    std::size_t skip = static_cast<std::size_t>(line_offset - tail_start);
    ssize_t ignored =
        ::pwrite(fd, tail.data() + skip, tail.size() - skip, line_offset);
    (void)ignored;
  }
  if (::ftruncate(fd, old_size) == 0) ::fsync(fd);
}

}  // namespace

RecordOutcome PosixSystem::WriteRecordLine(const std::string& name,
                                           std::string_view line,
                                           std::size_t tail_window,
                                           LineOffsetRule rule) {
  UniqueFd file(::open(name.c_str(),
                       O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                       0666));
  if (!file.valid()) return Failed(RecordStage::kOpen, FailureForOpen(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0)
    return Failed(RecordStage::kOpen, FailureForOpen(errno));
  if (!S_ISREG(status.st_mode))
    return Failed(RecordStage::kOpen, kPathFileAccessError);

  if (int error = LockWholeFile(file.get()))
    return Failed(RecordStage::kWrite, FailureForWrite(error));
  // The size is taken again under the lock: another run may have just
  // added its line.
  if (::fstat(file.get(), &status) != 0)
    return Failed(RecordStage::kWrite, FailureForWrite(errno));
  const off_t old_size = status.st_size;
  const off_t tail_start = old_size > static_cast<off_t>(tail_window)
                               ? old_size - static_cast<off_t>(tail_window)
                               : 0;
  std::string tail(static_cast<std::size_t>(old_size - tail_start), '\0');
  if (int error = ReadAt(file.get(), tail.data(), tail.size(), tail_start))
    return Failed(RecordStage::kWrite, FailureForWrite(error));

  const off_t line_offset =
      static_cast<off_t>(rule(tail, static_cast<std::uint64_t>(old_size)));
  ssize_t written;
  do {
    written = ::pwrite(file.get(), line.data(), line.size(), line_offset);
  } while (written < 0 && errno == EINTR);
  if (written != static_cast<ssize_t>(line.size())) {
    int failure = written < 0 ? FailureForWrite(errno) : kDiskFull;
    Restore(file.get(), tail, tail_start, line_offset, old_size);
    return Failed(RecordStage::kWrite, failure);
  }
  if (::fsync(file.get()) != 0) {
    int failure = FailureForWrite(errno);
    Restore(file.get(), tail, tail_start, line_offset, old_size);
    return Failed(RecordStage::kClose, failure);
  }
  if (file.Close() != 0)
    return Failed(RecordStage::kClose, FailureForWrite(errno));
  return RecordOutcome{};
}

RecordOutcome PosixSystem::TruncateRecordFile(const std::string& name) {
  // Non-blocking: a FIFO in the marker's place fails instead of waiting for
  // a reader.
  UniqueFd file(::open(
      name.c_str(),
      O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!file.valid()) return Failed(RecordStage::kOpen, FailureForOpen(errno));
  if (file.Close() != 0)
    return Failed(RecordStage::kClose, FailureForWrite(errno));
  return RecordOutcome{};
}

}  // namespace kepstamp
