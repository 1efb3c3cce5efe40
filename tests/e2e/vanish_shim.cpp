// A library preloaded into kepstamp by tests to inject a fault a real
// machine has: KEPSTAMP_TEST_VANISH names a file that is removed just before
// the program opens it, as if another process had deleted it after the
// directory was listed.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

void RemoveIfNamed(const char* path) {
  const char* vanish = std::getenv("KEPSTAMP_TEST_VANISH");
  if (vanish != nullptr && std::strcmp(path, vanish) == 0) ::unlink(path);
}

int CallReal(const char* symbol, const char* path, int flags, mode_t mode) {
  static OpenFunction real_open =
      reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open"));
  static OpenFunction real_open64 =
      reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open64"));
  OpenFunction real =
      std::strcmp(symbol, "open") == 0 ? real_open : real_open64;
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
  RemoveIfNamed(path);
  return CallReal("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  RemoveIfNamed(path);
  return CallReal("open64", path, flags, mode);
}
