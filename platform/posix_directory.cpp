// The directory listing and the flush of directory entries.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/directory_reader.h"
#include "platform/errno_failures.h"
#include "platform/failure.h"
#include "platform/posix_system.h"
#include "platform/unique_fd.h"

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

}  // namespace

DirectoryListing PosixSystem::ListDirectory(
    const std::function<bool(std::string_view)>& wanted) {
  DirectoryListing listing;
  UniqueFd directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) {
    listing.failure_number = FailureForOpen(errno);
    return listing;
  }
  int entry_error = 0;
  int error = ForEachDirectoryEntry(
      directory.get(), [&](const char* name, unsigned char type) {
        if (entry_error != 0 || !wanted(name)) return;
        DirectoryEntry entry;
        entry.name = name;
        int looked =
            ClassifyEntry(directory.get(), type, name, &entry.regular_file);
        if (looked == ENOENT) return;  // gone since it was read: no entry
        if (looked != 0) {
          entry_error = looked;
          return;
        }
        listing.entries.push_back(std::move(entry));
      });
  // An error would silently shorten the file set.
  if (error == 0) error = entry_error;
  if (directory.Close() != 0 && error == 0) error = errno;
  if (error != 0) listing.failure_number = FailureForListing(error);
  return listing;
}

int PosixSystem::SyncDirectory() {
  UniqueFd directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return FailureForOpen(errno);
  // Some file systems cannot flush a directory; their entries are then as
  // durable as they can be made.
  if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != EROFS) {
    return FailureForWrite(errno);
  }
  return directory.Close() == 0 ? kNoFailure : FailureForWrite(errno);
}

}  // namespace kepstamp
