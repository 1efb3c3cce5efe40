// A library preloaded into kepstamp by tests to play the hostile user who
// swaps a member for something else after the directory was listed:
// just before the program opens KEPSTAMP_TEST_SWAP_NAME, that file is
// replaced by a symbolic link to KEPSTAMP_TEST_SWAP_LINK or, when that is
// not set, by a FIFO.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

void SwapIfNamed(const char* path) {
  static bool swapped = false;
  const char* name = std::getenv("KEPSTAMP_TEST_SWAP_NAME");
  if (swapped || name == nullptr || std::strcmp(path, name) != 0) return;
  swapped = true;
  ::unlink(path);
  const char* link = std::getenv("KEPSTAMP_TEST_SWAP_LINK");
  if (link != nullptr) {
    if (::symlink(link, path) != 0) std::abort();
  } else if (::mkfifo(path, 0644) != 0) {
    std::abort();
  }
}

int CallReal(const char* symbol, const char* path, int flags, mode_t mode) {
  auto real = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, symbol));
  return real(path, flags, mode);
}

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SwapIfNamed(path);
  return CallReal("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  SwapIfNamed(path);
  return CallReal("open64", path, flags, mode);
}
