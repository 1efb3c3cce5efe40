// The immutable and append-only flags of a file.
#include "platform/posix/file_flags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "platform/posix/retry.h"
#include "platform/posix/unique_fd.h"

namespace kepstamp {

KeepingFlag KeepingFlagFromInodeFlags(const char* name) {
#if defined(__linux__)
  // Never blocking: a FIFO put under the name opens at once, and a leased
  // file is not waited for. Only a regular file is asked (a device's ioctl
  // could mean anything).
  UniqueFd file(RetryOnInterrupt([&] {
    return ::open(name,
                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }));
  struct stat status {};
  if (!file.valid() || ::fstat(file.get(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return KeepingFlag::kNone;
  int flags = 0;
  if (::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0)
    return KeepingFlag::kNone;
  if (flags & FS_IMMUTABLE_FL) return KeepingFlag::kImmutable;
  if (flags & FS_APPEND_FL) return KeepingFlag::kAppendOnly;
#else
  (void)name;
#endif
  return KeepingFlag::kNone;
}

KeepingFlag KeepingFlagOf(const char* name) {
#if defined(__linux__) && defined(STATX_ATTR_IMMUTABLE)
  // Asked of the name, with nothing opened, when the file system says it
  // reports both attributes.
  struct statx status {};
  constexpr auto kBoth = static_cast<decltype(status.stx_attributes_mask)>(
      STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
  if (::statx(AT_FDCWD, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE, &status) == 0 &&
      (status.stx_attributes_mask & kBoth) == kBoth) {
    if (status.stx_attributes & STATX_ATTR_IMMUTABLE)
      return KeepingFlag::kImmutable;
    if (status.stx_attributes & STATX_ATTR_APPEND)
      return KeepingFlag::kAppendOnly;
    return KeepingFlag::kNone;
  }
#endif
  return KeepingFlagFromInodeFlags(name);
}

}  // namespace kepstamp
