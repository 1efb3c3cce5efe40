// The directory listing, a file's modification time, the flush of
// directory entries, the directory's path, and the looks at what a run may
// do there.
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

SystemResult HostDirectory::ProbeFile(const std::string& name, FileUse use,
                                      FileProbe* probe) {
  *probe = FileProbe{};
  struct stat status {};
  if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Succeeded();
    return FailedWithErrno(FailureForExistingOpen(errno), errno);
  }
  if (S_ISLNK(status.st_mode)) {
    probe->kind = FileKind::kLink;
    return Succeeded();
  }
  if (!S_ISREG(status.st_mode)) {
    probe->kind =
        S_ISDIR(status.st_mode) ? FileKind::kDirectory : FileKind::kOther;
    return Succeeded();
  }
  probe->kind = FileKind::kRegular;
  probe->links = static_cast<std::uint64_t>(status.st_nlink);
  if (use == FileUse::kRead) {
    probe->use_refused = AccessRefused(name.c_str(), R_OK);
    probe->access_list_refused = AccessListRefused(name.c_str());
  } else if (use == FileUse::kWrite) {
    probe->use_refused = AccessRefused(name.c_str(), W_OK);
  }
  return Succeeded();
}

}  // namespace kepstamp
