// The copy of one member to its target: whole under the target's name, or
// not there at all, and never any harm to the source.
//
// The data goes to a temporary file beside the target, gets the member's
// owner, permissions, access list and times, is flushed to disk, and is then
// renamed over the target. The temporary name starts with "." so that it can
// never be taken for a member of any file set.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "calendar/plain_text.h"
#include "platform/failure_numbers.h"
#include "platform/posix_errno_failures.h"
#include "platform/posix_file_io.h"
#include "platform/posix_regular_file.h"
#include "platform/posix_retry.h"
#include "platform/posix_system.h"
#include "platform/posix_temporary_files.h"
#include "platform/posix_unique_fd.h"

namespace kepstamp {
namespace {

// Copied in pieces so that the disk can start writing each one while the
// next is copied: the fsync at the end then waits for little.
constexpr std::size_t kCopyChunk = std::size_t{8} << 20;
constexpr std::size_t kFallbackBuffer = 256 * 1024;

// A step that failed: the failure number and the system's code.
struct StepError {
  int failure_number = kNoFailure;
  int error = 0;
  explicit operator bool() const { return error != 0; }
};

StepError WriteError(int error) {
  return error == 0 ? StepError{} : StepError{FailureForWrite(error), error};
}

StepError AttributeError(int error) {
  return StepError{FailureForAttributes(error), error};
}

// A copy not made for a reason of the program's own, not the system's.
SystemResult NotMade(const char* reason) {
  return FailedWith(kPathFileAccessError, reason);
}

SystemResult Failed(StepError step) {
  return FailedWithErrno(step.failure_number, step.error);
}

SystemResult Failed(int failure_number, int error) {
  return Failed(StepError{failure_number, error});
}

// The member is its own copy only under its own name, spelt in any case.
bool SameNameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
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

#if defined(__linux__)
bool KernelRefusedCopy(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL ||
         error == EOPNOTSUPP || error == EPERM || error == EBADF;
}
#endif

// Copies ranges of the source to the same offsets of the copy, in the
// kernel while it copies, else with plain reads and writes.
class RangeCopier {
 public:
  RangeCopier(int in, int out) : in_(in), out_(out) {}

  // Copies [from, to). Answers 0 or an errno; *end is where the source's
  // data ended: short of `to` only when the file shrank meanwhile.
  int Copy(off_t from, off_t to, off_t* end) {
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
        return errno;
      }
      if (copied == 0) {
        // Nothing at all from the first call may be a file system that
        // cannot copy in the kernel; later, the file has shrunk.
        if (!proven_) {
          in_kernel_ = false;
          break;
        }
        *end = at;
        return 0;
      }
      proven_ = true;
      StartWriteback(out_, at, copied);
      at += copied;
    }
#endif
    return CopyByReadWrite(at, to, end);
  }

 private:
  int CopyByReadWrite(off_t at, off_t to, off_t* end) {
    off_t unflushed = 0;
    while (at < to) {
      if (!buffer_) buffer_.reset(new char[kFallbackBuffer]);
      std::size_t want = static_cast<std::size_t>(
          std::min<off_t>(static_cast<off_t>(kFallbackBuffer), to - at));
      ssize_t got = RetryOnInterrupt(
          [&] { return ::pread(in_, buffer_.get(), want, at); });
      if (got < 0) return errno;
      if (got == 0) break;  // the file shrank
      if (int error = WriteAllAt(out_, buffer_.get(),
                                 static_cast<std::size_t>(got), at))
        return error;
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

// Copies the file as it was when it was opened: its data extents up to its
// size then, whatever is appended meanwhile, with the holes left as holes,
// and the copy cut to that size (a trailing hole included). Fewer bytes only
// if the file shrank meanwhile. Answers 0 or an errno.
int CopyData(int in, int out, off_t size) {
  RangeCopier copier(in, out);
  bool extents_known = true;
  off_t length = size;
  for (off_t at = 0; at < size;) {
    off_t data = 0, hole = 0;
    int error = NextExtent(in, at, size, &extents_known, &data, &hole);
    if (error == ENXIO) {
      // Only a hole is left: a trailing hole of the file as it was opened,
      // or the end of a file that shrank meanwhile, which is then cut there
      // rather than padded with zeros.
      struct stat now {};
      if (::fstat(in, &now) != 0) return errno;
      length = std::min(size, std::max(at, now.st_size));
      break;
    }
    if (error != 0) return error;
    if (data >= size) break;
    off_t end = hole;
    if (int copy_error = copier.Copy(data, hole, &end)) return copy_error;
    if (end < hole) {
      length = end;
      break;
    }
    at = hole;
  }
  if (::ftruncate(out, length) != 0) return errno;
  return 0;
}

// Gives the copy the member's owner and group as far as the run may set
// them, as `cp -p` does: root sets both, so that a copy made by root's job
// stays its owner's and no group gains or loses access; another user can
// only hand the copy to one of their own groups.
StepError CarryOwner(int out, const struct stat& source) {
  if (::geteuid() == 0) {
    if (::fchown(out, source.st_uid, source.st_gid) != 0)
      return AttributeError(errno);
    return {};
  }
  struct stat copy {};
  if (::fstat(out, &copy) != 0) return AttributeError(errno);
  if (copy.st_gid == source.st_gid) return {};
  if (::fchown(out, static_cast<uid_t>(-1), source.st_gid) != 0 &&
      errno != EPERM)
    return AttributeError(errno);
  return {};
}

// Gives the copy the member's POSIX access list, or none when the member has
// none (the directory's default list may have given it one), so that the
// copy is never more open than its member. A list that cannot be carried is
// a failed copy.
StepError CarryAccessList(int in, int out) {
#if defined(__linux__)
  static constexpr char kAccessList[] = "system.posix_acl_access";
  std::vector<char> value(256);
  for (;;) {
    ssize_t size = ::fgetxattr(in, kAccessList, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno == ENODATA || errno == EOPNOTSUPP) {
      if (::fremovexattr(out, kAccessList) != 0 && errno != ENODATA &&
          errno != EOPNOTSUPP)
        return AttributeError(errno);
      return {};
    }
    if (errno != ERANGE) return AttributeError(errno);
    ssize_t needed = ::fgetxattr(in, kAccessList, nullptr, 0);
    if (needed < 0) return AttributeError(errno);
    value.resize(static_cast<std::size_t>(needed) + 1);
  }
  if (::fsetxattr(out, kAccessList, value.data(), value.size(), 0) != 0)
    return AttributeError(errno);
#else
  (void)in;
  (void)out;
#endif
  return {};
}

// Gives the copy the member's owner, permission bits (without setuid,
// setgid and sticky), access list and times, and flushes it to disk. The
// owner comes first: changing it would clear bits set before.
StepError FinishCopy(int in, int out, const struct stat& source) {
  if (StepError step = CarryOwner(out, source)) return step;
  if (StepError step = CarryAccessList(in, out)) return step;
  if (::fchmod(out, source.st_mode & 0777) != 0) return AttributeError(errno);
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(out, times) != 0) return AttributeError(errno);
  if (::fsync(out) != 0) return WriteError(errno);
  return {};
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
  if (::unlink(temporary.c_str()) != 0) return errno;
  return 0;
}

// Removes the temporary file of a copy that failed. When even that fails,
// the reason says so: the file is left for a later run to tidy.
SystemResult RemoveTemporary(const std::string& temporary,
                             SystemResult result) {
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    result.reason += "; ";
    result.reason += temporary;
    result.reason += " not removed: ";
    result.reason += std::strerror(errno);
  }
  return result;
}

}  // namespace

SystemResult PosixSystem::TidyAbandonedCopies() {
  if (int error = RemoveAbandonedTemporaryFiles())
    return FailedWithErrno(FailureForListing(error), error);
  return Succeeded();
}

SystemResult PosixSystem::ModificationTime(const std::string& name,
                                           std::int64_t* seconds) {
  struct stat status {};
  if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return Failed(FailureForExistingOpen(errno), errno);
  if (!S_ISREG(status.st_mode)) return NotMade("not a regular file");
  *seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  return Succeeded();
}

SystemResult PosixSystem::CopyFile(const std::string& source,
                                   const std::string& target,
                                   const CopyConditions& conditions,
                                   CopyStatus* status) {
  // Everything below is judged on the open descriptor, not the name.
  RegularFileOpen opened = OpenRegularFile(source.c_str(), O_RDONLY);
  UniqueFd in(opened.fd);
  if (opened.not_regular) return NotMade("not a regular file");
  if (opened.error != 0)
    return Failed(FailureForExistingOpen(opened.error), opened.error);
  const struct stat& source_status = opened.status;
  if (conditions.modified_before &&
      !(source_status.st_mtim.tv_sec < *conditions.modified_before)) {
    *status = CopyStatus::kSourceChanged;
    return NotMade("changed after the period end");
  }

  // The member is its own copy only under its own name; under another name,
  // a hard link to it is replaced by a real copy, which then no longer
  // changes with the member.
  struct stat target_status {};
  if (::fstatat(AT_FDCWD, target.c_str(), &target_status,
                AT_SYMLINK_NOFOLLOW) == 0) {
    if (SameFile(target_status, source_status) &&
        SameNameIgnoringAsciiCase(source, target)) {
      *status = CopyStatus::kSameFile;
      return Succeeded();
    }
  } else if (errno != ENOENT) {
    return Failed(FailureForOpen(errno), errno);
  }

  // Locked until the file has its final name: a temporary file that is not
  // locked is one that a crashed run left, and may be tidied away.
  std::string temporary;
  UniqueFd out(CreateTemporaryFile(&temporary));
  if (!out.valid()) return Failed(FailureForOpen(errno), errno);

  StepError step =
      WriteError(CopyData(in.get(), out.get(), source_status.st_size));
  if (!step) step = FinishCopy(in.get(), out.get(), source_status);
  // The copy is closed before it takes the target's name, so that a late
  // write error (NFS reports them at close) keeps the old target; a second
  // descriptor keeps the lock until then.
  UniqueFd lock_holder(step ? -1 : ::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
  if (!step && !lock_holder.valid()) step = {FailureForOpen(errno), errno};
  if (out.Close() != 0 && !step) step = WriteError(errno);
  if (step) return RemoveTemporary(temporary, Failed(step));

  if (!conditions.replace_target) {
    int error = RenameWithoutReplacing(temporary, target);
    if (error == EEXIST) {
      *status = CopyStatus::kTargetExists;
      return RemoveTemporary(temporary, NotMade("a file of that name exists"));
    }
    if (error != 0)
      return RemoveTemporary(temporary, Failed(FailureForWrite(error), error));
  } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    return RemoveTemporary(temporary, Failed(FailureForWrite(error), error));
  }
  if (lock_holder.Close() != 0) return Failed(FailureForWrite(errno), errno);
  *status = CopyStatus::kCopied;
  return Succeeded();
}

}  // namespace kepstamp
