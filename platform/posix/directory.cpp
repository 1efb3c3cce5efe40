// The directory listing, a file's modification time, the flush of
// directory entries, the directory's path, the looks at what a run may do
// there (read a member, replace a target or make a new one, and open the
// record files as the run opens them), and the removal of an old copy.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "core/failure_numbers.h"
#include "core/repeated_names.h"
#include "platform/host_system.h"
#include "platform/posix/directory_reader.h"
#include "platform/posix/errno_failures.h"
#include "platform/posix/file_flags.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {
namespace {

// Whether an entry is a regular file: the file itself, never what a link
// names (a link planted by another user could name any file on the machine).
// The type the directory reports is taken as it is; only a file system that
// reports none costs a look at the entry. Answers 0 with the verdict, or the
// errno of that look.
int ClassifyEntry(int directory_fd, unsigned char type, const char* name,
                  bool* regular_file) {
  if (type != DT_UNKNOWN) {
    *regular_file = type == DT_REG;
    return 0;
  }
  struct stat status {};
  if (::fstatat(directory_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  *regular_file = S_ISREG(status.st_mode);
  return 0;
}

// Whether the run may do what the access mode says (R_OK, W_OK, X_OK) with
// the name, as its effective user and groups, never through a link: empty,
// or the system's words why not. A system that cannot answer without
// following a link (EINVAL) says nothing.
std::string AccessRefused(const char* name, int mode) {
  if (::faccessat(AT_FDCWD, name, mode, AT_EACCESS | AT_SYMLINK_NOFOLLOW) ==
          0 ||
      errno == EINVAL)
    return {};
  return std::strerror(errno);
}

// Whether the POSIX access list that a copy of the file would carry can be
// read: empty, or the system's words why not.
std::string AccessListRefused(const char* name) {
#if defined(__linux__)
  if (::lgetxattr(name, "system.posix_acl_access", nullptr, 0) >= 0 ||
      errno == ENODATA || errno == EOPNOTSUPP)
    return {};
  return std::strerror(errno);
#else
  (void)name;
  return {};
#endif
}

// Why what is under the name may not be replaced by a rename over it;
// empty when it may, or when that cannot be told. Its own flags refuse
// whoever asks, root included; in a sticky directory only the file's
// owner, the directory's owner and root may.
std::string ReplaceRefused(const char* name, const struct stat& status) {
  switch (KeepingFlagOf(name)) {
    case KeepingFlag::kImmutable:
      return "it is immutable";
    case KeepingFlag::kAppendOnly:
      return "it is append-only";
    case KeepingFlag::kNone:
      break;
  }
  struct stat directory {};
  if (::fstatat(AT_FDCWD, ".", &directory, 0) != 0) return {};
  const uid_t user = ::geteuid();
  if ((directory.st_mode & S_ISVTX) != 0 && user != 0 &&
      status.st_uid != user && directory.st_uid != user)
    return "it is another user's, in a sticky directory";
  return {};
}

}  // namespace

SystemResult HostDirectory::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  UniqueFd directory;
  if (int error = OpenCurrentDirectory(&directory))
    return FailedWithErrno(FailureForOpen(error), error);
  int error = ForEachDirectoryEntry(
      directory.get(), [&](const char* name, unsigned char type) {
        if (!wanted(name)) return;
        DirectoryEntry entry;
        entry.name = name;
        int looked =
            ClassifyEntry(directory.get(), type, name, &entry.regular_file);
        if (looked == ENOENT) return;  // gone since it was read: no entry
        // An entry that cannot be looked at (a damaged inode on a file
        // system that lists no types) is a file to copy like any other:
        // its copy then fails with the reason, and the other members are
        // still copied. It is no failure of the listing.
        if (looked != 0) entry.regular_file = true;
        entries->push_back(std::move(entry));
      });
  if (directory.Close() != 0 && error == 0) error = errno;
  // An error would silently shorten the file set.
  if (error != 0) return FailedWithErrno(FailureForListing(error), error);
  // Some file systems list a name twice (a FUSE one, a directory changing
  // under the listing): it is one entry all the same.
  DropRepeatedNames(entries);
  return Succeeded();
}

SystemResult HostDirectory::ReadFileStamp(const std::string& name,
                                          FileStamp* stamp) {
  struct stat status {};
  if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return FailedWithErrno(FailureForExistingOpen(errno), errno);
  if (!S_ISREG(status.st_mode))
    return FailedWith(kPathFileAccessError, "not a regular file");
  stamp->size = static_cast<std::uint64_t>(status.st_size);
  stamp->modified = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  stamp->modified_nanoseconds =
      static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  return Succeeded();
}

SystemResult HostDirectory::SyncDirectory() {
  UniqueFd directory;
  if (int error = OpenCurrentDirectory(&directory))
    return FailedWithErrno(FailureForOpen(error), error);
  // Some file systems cannot flush a directory; their entries are then as
  // durable as they can be made.
  if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != EROFS)
    return FailedWithErrno(FailureForWrite(errno), errno);
  if (directory.Close() != 0)
    return FailedWithErrno(FailureForWrite(errno), errno);
  return Succeeded();
}

SystemResult HostDirectory::CurrentPath(std::string* path) {
  // A path may be longer than PATH_MAX; the buffer grows until it fits.
  for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 2) {
    std::unique_ptr<char[]> buffer(new char[size]);
    if (::getcwd(buffer.get(), size) != nullptr) {
      *path = buffer.get();
      return Succeeded();
    }
    if (errno != ERANGE) return FailedWithErrno(FailureForOpen(errno), errno);
  }
  return FailedWithErrno(kBadFileName, ENAMETOOLONG);
}

SystemResult HostDirectory::MayWriteDirectory() {
  // Creating the copies' temporary files and the record files, and renaming
  // over a target, need write and search permission on the directory; a
  // read-only file system answers EROFS.
  if (::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return FailedWithErrno(FailureForOpen(errno), errno);
  return Succeeded();
}

std::size_t HostDirectory::LongestName() {
  if (!longest_name_) {
    // -1: no limit, or none that the system will tell.
    const long longest = ::pathconf(".", _PC_NAME_MAX);
    longest_name_ = longest > 0 ? static_cast<std::size_t>(longest) : 0;
  }
  return *longest_name_;
}

SystemResult HostDirectory::ProbeFile(const std::string& name, FileUse use,
                                      FileProbe* probe) {
  *probe = FileProbe{};
  // A new name is one that the listing did not find: only its length is
  // looked at, in bytes, as the file system counts it.
  if (use == FileUse::kCreate) {
    const std::size_t longest = LongestName();
    if (longest != 0 && name.size() > longest)
      probe->use_refused = std::strerror(ENAMETOOLONG);
    return Succeeded();
  }
  struct stat status {};
  if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Succeeded();
    return FailedWithErrno(FailureForExistingOpen(errno), errno);
  }
  probe->kind = S_ISLNK(status.st_mode)   ? FileKind::kLink
                : S_ISDIR(status.st_mode) ? FileKind::kDirectory
                : S_ISREG(status.st_mode) ? FileKind::kRegular
                                          : FileKind::kOther;
  // A rename replaces a link or a special file as it replaces a file.
  if (use == FileUse::kReplace && probe->kind != FileKind::kDirectory)
    probe->use_refused = ReplaceRefused(name.c_str(), status);
  if (probe->kind != FileKind::kRegular) return Succeeded();
  probe->links = static_cast<std::uint64_t>(status.st_nlink);
  probe->identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
  switch (use) {
    case FileUse::kRead:
      probe->use_refused = AccessRefused(name.c_str(), R_OK);
      probe->access_list_refused = AccessListRefused(name.c_str());
      break;
    case FileUse::kReadWrite:
      probe->use_refused = AccessRefused(name.c_str(), R_OK | W_OK);
      break;
    case FileUse::kWrite:
      probe->use_refused = AccessRefused(name.c_str(), W_OK);
      // The marker is cut, which an append-only file refuses whoever asks;
      // the log is appended to, as such a log allows.
      if (probe->use_refused.empty() &&
          KeepingFlagOf(name.c_str()) == KeepingFlag::kAppendOnly)
        probe->use_refused = "it is append-only";
      break;
    case FileUse::kReplace:
    case FileUse::kCreate:
      break;
  }
  return Succeeded();
}

SystemResult HostDirectory::LookAtFile(const std::string& name,
                                       FileLook* look) {
  *look = FileLook{};
  struct stat status {};
  if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Succeeded();
    return FailedWithErrno(FailureForExistingOpen(errno), errno);
  }
  look->kind = S_ISREG(status.st_mode)   ? LookedKind::kRegular
               : S_ISLNK(status.st_mode) ? LookedKind::kLink
                                         : LookedKind::kOther;
  look->modified = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  look->volume = static_cast<std::uint64_t>(status.st_dev);
  look->index = static_cast<std::uint64_t>(status.st_ino);
  return Succeeded();
}

SystemResult HostDirectory::RemoveFile(const std::string& name,
                                       const FileLook& looked, bool* removed) {
  *removed = false;
  // The name holds the file looked at, or the removal leaves it. Between
  // this look and the unlink only a name is at stake: unlink removes a
  // directory entry, never a link's target, and no directory.
  FileLook now;
  SystemResult seen = LookAtFile(name, &now);
  if (!seen.ok()) return seen;
  if (!SameFileLooked(now, looked) ||
      (now.kind != LookedKind::kRegular && now.kind != LookedKind::kLink))
    return Succeeded();
  if (::unlinkat(AT_FDCWD, name.c_str(), 0) != 0) {
    if (errno == ENOENT) return Succeeded();  // gone since: nothing to do
    return FailedWithErrno(FailureForOpen(errno), errno);
  }
  *removed = true;
  return Succeeded();
}

}  // namespace kepstamp
