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

// Whether an entry is a regular file. The type the directory reports is used
// when it is definite; links and unknown types are followed with stat, so
// that a link to a regular file counts as one and a dangling link as nothing.
bool IsRegularFile(int directory_fd, unsigned char type, const char* name) {
  if (type == DT_REG) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;  // dir, FIFO, ...
  struct stat status {};
  return ::fstatat(directory_fd, name, &status, 0) == 0 &&
         S_ISREG(status.st_mode);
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
  int error = ForEachDirectoryEntry(
      directory.get(), [&](const char* name, unsigned char type) {
        if (!wanted(name)) return;
        DirectoryEntry entry;
        entry.name = name;
        entry.regular_file = IsRegularFile(directory.get(), type, name);
        listing.entries.push_back(std::move(entry));
      });
  // A read error would silently shorten the file set.
  if (error != 0) listing.failure_number = FailureForWrite(error);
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
