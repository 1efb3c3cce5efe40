// The open() and open64() of a library that tests preload into kepstamp:
// each calls BeforeOpen(path), which the library including this defines,
// and then the real call. Included once, by one library's source.
#ifndef KEPSTAMP_TESTS_E2E_OPEN_HOOK_H_
#define KEPSTAMP_TESTS_E2E_OPEN_HOOK_H_

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdarg>

namespace kepstamp_shim {

// What the library does to a name just before the program opens it.
void BeforeOpen(const char* path);

using OpenFunction = int (*)(const char*, int, ...);

inline mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace kepstamp_shim

extern "C" int open(const char* path, int flags, ...) {
  static auto real =
      reinterpret_cast<kepstamp_shim::OpenFunction>(::dlsym(RTLD_NEXT, "open"));
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = kepstamp_shim::ModeArgument(flags, arguments);
  va_end(arguments);
  kepstamp_shim::BeforeOpen(path);
  return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  static auto real = reinterpret_cast<kepstamp_shim::OpenFunction>(
      ::dlsym(RTLD_NEXT, "open64"));
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = kepstamp_shim::ModeArgument(flags, arguments);
  va_end(arguments);
  kepstamp_shim::BeforeOpen(path);
  return real(path, flags, mode);
}

#endif  // KEPSTAMP_TESTS_E2E_OPEN_HOOK_H_
