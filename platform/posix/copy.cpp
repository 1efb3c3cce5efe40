// The copy of one member to its target: whole under the target's name, or
// not there at all, and never any harm to the source.
//
// The data goes to a temporary file beside the target and gets the member's
// owner, permissions, access list and times; the copy then waits, until it
// is flushed to disk and renamed over the target. The temporary name starts
// with "." so that it can never be taken for a member of any file set.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/dos_name.h"
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/posix/copy_data.h"
#include "platform/posix/errno_failures.h"
#include "platform/posix/file_io.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/retry.h"
#include "platform/posix/temporary_files.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {
namespace {

// Whether the open file is no longer what it was at open: its size or its
// modification or change time moved (a write, a truncation, a rewrite in
// place). Answers 0 with *changed set, or an errno.
int LookForChange(int fd, const struct stat& at_open, bool* changed) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  *changed = now.st_size != at_open.st_size ||
             now.st_mtim.tv_sec != at_open.st_mtim.tv_sec ||
             now.st_mtim.tv_nsec != at_open.st_mtim.tv_nsec ||
             now.st_ctim.tv_sec != at_open.st_ctim.tv_sec ||
             now.st_ctim.tv_nsec != at_open.st_ctim.tv_nsec;
  return 0;
}

// Gives the copy the member's owner and group as far as the run may set
// them, as `cp -p` does: root sets both, so that a copy made by root's job
// stays its owner's and no group gains or loses access; another user can
// only hand the copy to one of their own groups. *group_kept says whether
// the copy now has the member's group. Answers 0 or an errno.
int CarryOwner(int out, const struct stat& source, bool* group_kept) {
  *group_kept = true;
  // Root that is not root on the file system (NFS root_squash, sshfs,
  // bindfs) is refused as any user would be: the copy then keeps the owner
  // it has, and the group as a user's run leaves it.
  if (::geteuid() == 0 && ::fchown(out, source.st_uid, source.st_gid) == 0)
    return 0;
  if (::geteuid() == 0 && errno != EPERM) return errno;
  struct stat copy {};
  if (::fstat(out, &copy) != 0) return errno;
  if (copy.st_gid == source.st_gid) return 0;
  if (::fchown(out, static_cast<uid_t>(-1), source.st_gid) != 0) {
    if (errno != EPERM) return errno;
    *group_kept = false;
  }
  return 0;
}

// The member's permission bits for its copy, without setuid, setgid and
// sticky. A copy left in another group (the user's own, or a setgid
// directory's) gives that group no more than the member gives everyone
// else: the group gains nothing it had not on the member.
mode_t CopyMode(mode_t member_mode, bool group_kept) {
  mode_t mode = member_mode & 0777;
  if (group_kept) return mode;
  const mode_t others_as_group = (mode & S_IRWXO) << 3;
  return (mode & ~S_IRWXG) | (mode & S_IRWXG & others_as_group);
}

// Gives the copy the member's POSIX access list, or none when the member has
// none (the directory's default list may have given it one), so that the
// copy is never more open than its member. A list that cannot be carried is
// a failed copy. Answers 0 or an errno, and then in *failed whether the
// member's list could not be read or the copy's not be set.
int CarryAccessList(int in, int out, CopyStep* failed) {
#if defined(__linux__)
  static constexpr char kAccessList[] = "system.posix_acl_access";
  std::vector<char> value(256);
  *failed = CopyStep::kReadMember;
  for (;;) {
    ssize_t size = ::fgetxattr(in, kAccessList, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno == ENODATA || errno == EOPNOTSUPP) {
      *failed = CopyStep::kMakeCopy;
      // Removed only when the copy has one (the directory's default list
      // gave it): a file system may refuse to remove what is not there.
      if (::fgetxattr(out, kAccessList, nullptr, 0) < 0) {
        if (errno == ENODATA || errno == EOPNOTSUPP) return 0;
        return errno;
      }
      if (::fremovexattr(out, kAccessList) != 0 && errno != ENODATA)
        return errno;
      return 0;
    }
    if (errno != ERANGE) return errno;
    ssize_t needed = ::fgetxattr(in, kAccessList, nullptr, 0);
    if (needed < 0) return errno;
    value.resize(static_cast<std::size_t>(needed) + 1);
  }
  *failed = CopyStep::kMakeCopy;
  if (::fsetxattr(out, kAccessList, value.data(), value.size(), 0) != 0)
    return errno;
#else
  (void)in;
  (void)out;
  (void)failed;
#endif
  return 0;
}

// Gives the copy the member's owner, permission bits (without setuid,
// setgid and sticky), access list and times. The owner comes first:
// changing it would clear bits set before. Answers 0 or an errno, and then
// in *failed the part that failed.
int CarryAttributes(int in, int out, const struct stat& source,
                    CopyStep* failed) {
  bool group_kept = true;
  *failed = CopyStep::kMakeCopy;
  if (int error = CarryOwner(out, source, &group_kept)) return error;
  if (int error = CarryAccessList(in, out, failed)) return error;
  *failed = CopyStep::kMakeCopy;
  // A file system that refuses the mode (sshfs, some FUSE ones) leaves the
  // temporary file's 0600, open to no one but the run's own user.
  if (::fchmod(out, CopyMode(source.st_mode, group_kept)) != 0 &&
      errno != EPERM && errno != EACCES)
    return errno;
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(out, times) != 0) return errno;
  return 0;
}

// A copy being made: the temporary file, open and locked until it has its
// final name, so that no tidy-up of another run takes it for abandoned.
struct TemporaryCopy {
  std::string name;  // empty once the file is thrown away
  UniqueFd fd;
  UniqueFd lock_holder;  // keeps the lock once fd is closed

  // Closes the file, which a file server may need before the name can
  // change (SMB clients answer EBUSY while the file is open). Answers 0 or
  // the errno of the close, which for a file just written can be a late
  // write error.
  int Close() {
    int error = fd.Close() != 0 ? errno : 0;
    if (lock_holder.Close() != 0 && error == 0) error = errno;
    return error;
  }
};

// Renames, once more with the copy closed when the file system refuses to
// rename a file that is open. Answers 0 or an errno.
template <typename Rename>
int RenameClosing(TemporaryCopy& copy, Rename&& rename) {
  if (rename() == 0) return 0;
  if (errno != EBUSY) return errno;
  if (int error = copy.Close()) return error;
  return rename() == 0 ? 0 : errno;
}

// Gives the temporary file the target's name only if no file has it: in
// one step where the file system can, else by a second name made only when
// free, else (exFAT, SMB: no such rename and no hard links) by reserving
// the name with an empty file first and renaming over that. A file that is
// there already wins. Answers 0, EEXIST, or another errno.
int RenameWithoutReplacing(TemporaryCopy& copy, const std::string& target) {
  const char* from = copy.name.c_str();
  const char* to = target.c_str();
#if defined(__linux__)
  int error = RenameClosing(copy, [&] {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  });
  if (error != EINVAL && error != ENOSYS) return error;
#endif
  if (::link(from, to) == 0) {
    if (::unlink(from) != 0 && errno != ENOENT) return errno;
    return 0;
  }
  if (errno != EPERM && errno != EINVAL && errno != EOPNOTSUPP) return errno;
  UniqueFd placeholder(RetryOnInterrupt([&] {
    return ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0600);
  }));
  if (!placeholder.valid()) return errno;
  int closed = placeholder.Close() != 0 ? errno : 0;
  int renamed = closed != 0
                    ? closed
                    : RenameClosing(copy, [&] { return ::rename(from, to); });
  // The empty placeholder must not stay in the target's place.
  if (renamed != 0) (void)::unlink(to);
  return renamed;
}

// Throws away the temporary file of a copy that was not made, closed first
// (a file server may refuse to remove an open file). Answers 0 or the errno
// of the removal; a file left is tidied by a later run.
int Discard(TemporaryCopy& copy) {
  // The copy is not kept, so what its close reports does not matter.
  (void)copy.Close();
  if (copy.name.empty()) return 0;
  const std::string name = std::move(copy.name);
  copy.name.clear();
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
  return 0;
}

// The failure of a copy not made at the step given, and its temporary file
// thrown away: when that cannot be removed, the reason says so too.
CopyAnswer DiscardFailed(TemporaryCopy& copy, SystemResult failure,
                         CopyStep step) {
  const std::string name = copy.name;
  if (int error = Discard(copy)) {
    failure.reason += "; ";
    failure.reason += name;
    failure.reason += " not removed: ";
    failure.reason += std::strerror(error);
  }
  return CopyFailed(std::move(failure), step);
}

// Making the copy in the directory failed with an errno.
CopyAnswer MakingFailed(TemporaryCopy& copy, int error) {
  return DiscardFailed(copy, FailedWithErrno(FailureForWrite(error), error),
                       CopyStep::kMakeCopy);
}

// An outcome of a copy not made, its temporary file thrown away. One that
// cannot be removed changes nothing of the outcome: it is no failure of the
// copy, and a later run tidies it.
CopyAnswer DiscardFor(TemporaryCopy& copy, CopyOutcome outcome) {
  (void)Discard(copy);
  return CopyCameTo(outcome);
}

// Open files the run needs beside its pending copies: the standard ones,
// those a copy's own steps open (the member, its path-only open, the
// temporary file being made, the lock's second descriptor, a placeholder
// name, the directory) and some for what a library or a test's wrapper may
// hold.
constexpr rlim_t kFilesBesidePendingCopies = 16;

// A copy whose data, owner, mode, access list and times are all in its
// temporary file, which waits to be flushed and renamed.
class PosixPendingCopy final : public PendingCopy {
 public:
  PosixPendingCopy(std::string target, bool replace_target)
      : target_(std::move(target)), replace_target_(replace_target) {}
  // A copy never finished goes, so that its target stays as it was; one
  // that will not go is left for a later run's tidy-up.
  ~PosixPendingCopy() override { (void)Discard(copy_); }

  TemporaryCopy& temporary() { return copy_; }
  void set_bytes(std::uint64_t bytes) { bytes_ = bytes; }
  std::uint64_t Bytes() const override { return bytes_; }

  CopyAnswer Flush() override {
    const int out = copy_.fd.get();
    if (::fsync(out) != 0) return MakingFailed(copy_, errno);
    // The copy is closed before it takes the target's name, so that a late
    // write error (NFS reports them at close) keeps the old target; a
    // second descriptor keeps the lock until then.
    copy_.lock_holder.Reset(::fcntl(out, F_DUPFD_CLOEXEC, 0));
    if (!copy_.lock_holder.valid())
      return DiscardFailed(copy_, FailedWithErrno(FailureForOpen(errno), errno),
                           CopyStep::kMakeCopy);
    if (copy_.fd.Close() != 0) return MakingFailed(copy_, errno);
    return CopyCameTo(CopyOutcome::kPending);
  }

  CopyAnswer Finish() override {
    int error = 0;
    if (!replace_target_) {
      error = RenameWithoutReplacing(copy_, target_);
      if (error == EEXIST) return DiscardFor(copy_, CopyOutcome::kTargetExists);
    } else {
      error = RenameClosing(
          copy_, [&] { return ::rename(copy_.name.c_str(), target_.c_str()); });
    }
    if (error != 0) return MakingFailed(copy_, error);
    // The file has its name: nothing is left to throw away, and the lock
    // has done its work.
    copy_.name.clear();
    if (copy_.lock_holder.Close() != 0)
      return CopyFailed(FailedWithErrno(FailureForWrite(errno), errno),
                        CopyStep::kMakeCopy);
    return CopyCameTo(CopyOutcome::kCopied);
  }

 private:
  std::string target_;
  bool replace_target_;
  TemporaryCopy copy_;
  std::uint64_t bytes_ = 0;
};

}  // namespace

SystemResult HostCopier::TidyAbandonedCopies() {
  if (int error = RemoveAbandonedTemporaryFiles())
    return FailedWithErrno(FailureForListing(error), error);
  return Succeeded();
}

std::size_t HostCopier::PendingCopiesAtOnce() {
  // Without the limit, one copy at a time is as much as is known to fit.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  if (limit.rlim_cur <= kFilesBesidePendingCopies) return 1;
  const rlim_t free_files = limit.rlim_cur - kFilesBesidePendingCopies;
  return free_files > std::numeric_limits<std::size_t>::max()
             ? std::numeric_limits<std::size_t>::max()
             : static_cast<std::size_t>(free_files);
}

CopyAnswer HostCopier::PrepareCopy(const std::string& source,
                                   const std::string& target,
                                   const CopyConditions& conditions,
                                   std::unique_ptr<PendingCopy>* pending) {
  // Everything below is judged on the open descriptor, not the name.
  UniqueFd in;
  struct stat source_status {};
  if (int error = OpenRegularFileToRead(source.c_str(), &in, &source_status)) {
    if (error == kNotRegularFile)
      return CopyCameTo(CopyOutcome::kNotRegularFile);
    return CopyFailed(FailedWithErrno(FailureForExistingOpen(error), error),
                      CopyStep::kReadMember);
  }
  if (!conditions.AllowModified(source_status.st_mtim.tv_sec))
    return CopyCameTo(CopyOutcome::kModifiedAfter);

  // The member is its own copy only under its own name, spelt in any case;
  // under another name, a hard link to it is replaced by a real copy, which
  // then no longer changes with the member.
  struct stat target_status {};
  if (::fstatat(AT_FDCWD, target.c_str(), &target_status,
                AT_SYMLINK_NOFOLLOW) == 0) {
    if (SameFile(target_status, source_status) && SameDosName(source, target))
      return CopyCameTo(CopyOutcome::kSameFile);
  } else if (errno != ENOENT) {
    // The target's name in the directory (too long, say) cannot be used.
    return CopyFailed(FailedWithErrno(FailureForOpen(errno), errno),
                      CopyStep::kMakeCopy);
  }

  // Locked until the file has its final name: a temporary file that is not
  // locked is one that a crashed run left, and may be tidied away.
  auto made =
      std::make_unique<PosixPendingCopy>(target, conditions.replace_target);
  TemporaryCopy& copy = made->temporary();
  if (int error = CreateTemporaryFile(&copy.fd, &copy.name))
    return CopyFailed(FailedWithErrno(FailureForOpen(error), error),
                      CopyStep::kMakeCopy);
  const int out = copy.fd.get();

  // Made again when the member changed meanwhile: a copy is the member as
  // it was at one moment, never a mix of its old and new data.
  bool changed = false;
  CopyStep failed = CopyStep::kWhole;
  int error = CopyData(in.get(), out, source_status, &changed, &failed);
  if (error == 0 && !changed) {
    failed = CopyStep::kReadMember;
    error = LookForChange(in.get(), source_status, &changed);
  }
  if (error != 0)
    return DiscardFailed(copy, FailedWithErrno(FailureForWrite(error), error),
                         failed);
  if (changed) return DiscardFor(copy, CopyOutcome::kChangedWhileCopied);
  error = CarryAttributes(in.get(), out, source_status, &failed);
  if (error != 0)
    return DiscardFailed(
        copy, FailedWithErrno(FailureForAttributes(error), error), failed);
  made->set_bytes(static_cast<std::uint64_t>(source_status.st_size));
  *pending = std::move(made);
  return CopyCameTo(CopyOutcome::kPending);
}

}  // namespace kepstamp
