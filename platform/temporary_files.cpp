// The temporary files that copies are made in.
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory_reader.h"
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
  UniqueFd directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return;  // nothing to tidy is no failure
  const int dir = directory.get();
  ForEachDirectoryEntry(dir, [dir](const char* name, unsigned char) {
    if (!IsTemporaryName(name)) return;
    UniqueFd file(::openat(
        dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return;
    struct stat opened {};
    // An empty one may have been created a moment ago and not locked yet.
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_size == 0)
      return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;  // in use
    // The lock may have come free because its run renamed the file into
    // place; only the same file still under that name is removed.
    struct stat named {};
    if (::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
      return;
    ::unlinkat(dir, name, 0);
  });
}

}  // namespace kepstamp
