// A library preloaded into kepstamp by tests to make a file system that
// cannot hold the access list of a member: setting a POSIX access list on
// a file fails with EOPNOTSUPP.
#include <dlfcn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

extern "C" int fsetxattr(int fd, const char* name, const void* value,
                         size_t size, int flags) {
  if (std::strcmp(name, "system.posix_acl_access") == 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  using Function = int (*)(int, const char*, const void*, size_t, int);
  auto real = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "fsetxattr"));
  return real(fd, name, value, size, flags);
}
