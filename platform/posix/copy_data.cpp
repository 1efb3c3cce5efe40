// Copying a member's data.
#include "platform/posix/copy_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/posix/file_io.h"
#include "platform/posix/retry.h"

namespace kepstamp {
namespace {

// Copied in pieces so that the disk can start writing each one while the
// next is copied: the fsync at the end then waits for little.
constexpr std::size_t kCopyChunk = std::size_t{8} << 20;
constexpr std::size_t kFallbackBuffer = 256 * 1024;

// Asks the kernel to start writing a range to disk now, without waiting. A
// hint only: the fsync at the end reports any error.
void StartWriteback(int fd, off_t offset, off_t length) {
#if defined(__linux__)
  (void)::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)length;
#endif
}

#if defined(__linux__)
bool KernelRefusedCopy(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL ||
         error == EOPNOTSUPP || error == EPERM || error == EBADF;
}

// Which side of a copy in the kernel failed: only a full disk, a quota, a
// size limit or a read-only file system are surely the copy's; an I/O
// error may be either's.
CopyStep StepOfKernelCopy(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
      return CopyStep::kMakeCopy;
    default:
      return CopyStep::kWhole;
  }
}
#endif

// Copies ranges of the source to the same offsets of the copy, in the
// kernel while it copies, else with plain reads and writes.
class RangeCopier {
 public:
  RangeCopier(int in, int out) : in_(in), out_(out) {}

  // Copies [from, to). Answers 0 or an errno, and then in *failed the part
  // that failed; *end is where the source's data ended: short of `to` only
  // when the file shrank meanwhile, as plain reads find it.
  int Copy(off_t from, off_t to, off_t* end, CopyStep* failed) {
    off_t at = from;
#if defined(__linux__)
    while (in_kernel_ && at < to) {
      off_t in_offset = at, out_offset = at;
      std::size_t want =
          static_cast<std::size_t>(std::min<off_t>(kCopyChunk, to - at));
      ssize_t copied = RetryOnInterrupt([&] {
        return ::copy_file_range(in_, &in_offset, out_, &out_offset, want, 0);
      });
      if (copied < 0) {
        if (!proven_ && KernelRefusedCopy(errno)) {
          in_kernel_ = false;
          break;
        }
        *failed = StepOfKernelCopy(errno);
        return errno;
      }
      if (copied == 0) {
        // Nothing from the kernel before the range's end: a file system
        // that cannot copy in the kernel (or not past some point, as some
        // FUSE and network ones), or a file that shrank. Plain reads tell
        // which, and carry on if it was the kernel.
        in_kernel_ = false;
        break;
      }
      proven_ = true;
      StartWriteback(out_, at, copied);
      at += copied;
    }
#endif
    return CopyByReadWrite(at, to, end, failed);
  }

 private:
  int CopyByReadWrite(off_t at, off_t to, off_t* end, CopyStep* failed) {
    off_t unflushed = 0;
    while (at < to) {
      if (!buffer_) buffer_.reset(new char[kFallbackBuffer]);
      std::size_t want = static_cast<std::size_t>(
          std::min<off_t>(static_cast<off_t>(kFallbackBuffer), to - at));
      ssize_t got = RetryOnInterrupt(
          [&] { return ::pread(in_, buffer_.get(), want, at); });
      if (got < 0) {
        *failed = CopyStep::kReadMember;
        return errno;
      }
      if (got == 0) break;  // the file shrank
      if (int error = WriteAllAt(out_, buffer_.get(),
                                 static_cast<std::size_t>(got), at)) {
        *failed = CopyStep::kMakeCopy;
        return error;
      }
      at += got;
      if ((unflushed += got) >= static_cast<off_t>(kCopyChunk)) {
        StartWriteback(out_, at - unflushed, unflushed);
        unflushed = 0;
      }
    }
    *end = at;
    return 0;
  }

  int in_, out_;
  bool in_kernel_ = true;
  bool proven_ = false;  // the kernel has copied at least once
  std::unique_ptr<char[]> buffer_;
};

// Where the data of the source lies from an offset on: [*data, *hole). Holes
// are left out of the copy, so that a sparse member stays sparse. Answers 0,
// ENXIO when only a hole is left, or an errno. A file system that reports no
// extents gives the whole rest as data.
int NextExtent(int in, off_t from, off_t size, bool* extents_known, off_t* data,
               off_t* hole) {
  *data = from;
  *hole = size;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
  if (!*extents_known) return 0;
  off_t found = ::lseek(in, from, SEEK_DATA);
  if (found < 0) {
    if (errno == ENXIO) return ENXIO;
    if (from == 0 && (errno == EINVAL || errno == EOPNOTSUPP)) {
      *extents_known = false;
      return 0;
    }
    return errno;
  }
  off_t end = ::lseek(in, found, SEEK_HOLE);
  if (end < 0) return errno;
  *data = found;
  *hole = std::min(end, size);
#else
  (void)in;
  *extents_known = false;
#endif
  return 0;
}

// Whether the file has holes at all: only then is its data map asked, so
// that a file system that reports data as holes cannot make a copy of
// zeros of a dense file.
bool MayHaveHoles(const struct stat& status) {
  return static_cast<std::uint64_t>(status.st_blocks) * 512 <
         static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

int CopyData(int in, int out, const struct stat& at_open, bool* ended_early,
             CopyStep* failed) {
  *ended_early = false;
  // Looking at the member's extents and its size reads the member.
  *failed = CopyStep::kReadMember;
  const off_t size = at_open.st_size;
  RangeCopier copier(in, out);
  bool extents_known = MayHaveHoles(at_open);
  off_t written_to = 0;  // the copy's length so far
  for (off_t at = 0; at < size;) {
    off_t data = 0, hole = 0;
    int error = NextExtent(in, at, size, &extents_known, &data, &hole);
    if (error == ENXIO) {
      // Only a hole is left: a trailing hole of the file as it was opened,
      // or the end of a file that shrank meanwhile.
      struct stat now {};
      if (::fstat(in, &now) != 0) return errno;
      if (now.st_size < size) {
        *ended_early = true;
        return 0;
      }
      break;
    }
    if (error != 0) return error;
    if (data >= size) break;
    off_t end = hole;
    if (int copy_error = copier.Copy(data, hole, &end, failed))
      return copy_error;
    if (end < hole) {
      *ended_early = true;
      return 0;
    }
    written_to = hole;
    at = hole;
  }
  // Only a trailing hole needs the length set: written data already has it.
  if (written_to < size && ::ftruncate(out, size) != 0) {
    *failed = CopyStep::kMakeCopy;
    return errno;
  }
  return 0;
}

}  // namespace kepstamp
