// Opens the current directory, and reads the entries of an open directory
// with the type the directory reports for each. On Linux the entries are read
// straight into one large buffer: a day that closes no period does nothing
// but this one pass, so it is kept to the fewest system calls. The buffer is
// on the heap, never the stack: a run must work with a stack limit as small
// as 32 KiB, as other small tools do.
#ifndef KEPSTAMP_PLATFORM_POSIX_DIRECTORY_READER_H_
#define KEPSTAMP_PLATFORM_POSIX_DIRECTORY_READER_H_

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>

#include "platform/posix/retry.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {

// Opens the current directory into *directory, for reading its entries or
// flushing them. Answers 0 or an errno.
inline int OpenCurrentDirectory(UniqueFd* directory) {
  directory->Reset(RetryOnInterrupt(
      [] { return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  return directory->valid() ? 0 : errno;
}

// The two entries every directory has, which belong to no file set.
inline bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' &&
         (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls visit(name, type) for every entry but "." and "..", type being a
// DT_ value. Answers 0, or the errno of a failed read. The descriptor stays
// open and owned by the caller.
template <typename Visit>
int ForEachDirectoryEntry(int directory_fd, Visit&& visit) {
#if defined(__linux__)
  constexpr std::size_t kBufferSize = 32 * 1024;
  // Aligned for dirent64, as every allocation is.
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    ssize_t got = RetryOnInterrupt(
        [&] { return ::getdents64(directory_fd, buffer.get(), kBufferSize); });
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
      at += entry->d_reclen;
      if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, entry->d_type);
    }
  }
#else
  int own = ::dup(directory_fd);
  if (own < 0) return errno;
  DIR* directory = ::fdopendir(own);
  if (directory == nullptr) {
    int error = errno;
    (void)::close(own);  // a copy of the caller's descriptor, read nothing
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    if (!IsDotOrDotDot(entry->d_name)) visit(entry->d_name, entry->d_type);
  }
  // Read only: its close has nothing to lose, and the caller's descriptor
  // stays open.
  (void)::closedir(directory);
  return error;
#endif
}

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_DIRECTORY_READER_H_
