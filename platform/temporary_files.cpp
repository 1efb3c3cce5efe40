// The temporary files that copies are made in.
#include "platform/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace kepstamp {
namespace {

constexpr std::string_view kPrefix = ".kepstamp-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

}  // namespace

std::string TemporaryNameTemplate() {
  return std::string(kPrefix) + std::string(kRandomPart, 'X');
}

bool IsTemporaryName(std::string_view name) {
  return name.size() == kPrefix.size() + kRandomPart &&
         name.substr(0, kPrefix.size()) == kPrefix;
}

void LockTemporaryFile(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void RemoveAbandonedTemporaryFiles() {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return;  // nothing to tidy is no failure
  while (const dirent* entry = ::readdir(directory)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    UniqueFd file(
        ::openat(::dirfd(directory), entry->d_name,
                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) continue;
    struct stat opened {};
    // An empty one may have been created a moment ago and not locked yet.
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_size == 0)
      continue;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;  // in use
    // The lock may have come free because its run renamed the file into
    // place; only the same file still under that name is removed.
    struct stat named {};
    if (::fstatat(::dirfd(directory), entry->d_name, &named,
                  AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
      continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

}  // namespace kepstamp
