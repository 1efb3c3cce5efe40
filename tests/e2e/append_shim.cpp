// A library preloaded into kepstamp by tests to change a member while it is
// copied: the first time the program reads, seeks in or copies from the
// file named KEPSTAMP_TEST_APPEND (after it has opened it and taken its
// size), "appended\n" is added to the end of it first; or, when
// KEPSTAMP_TEST_CUT_TO is set, it is cut to that many bytes instead.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void AppendIfNamed(int fd) {
  static bool appended = false;
  const char* name = std::getenv("KEPSTAMP_TEST_APPEND");
  if (appended || name == nullptr) return;
  struct stat opened {
  }, named{};
  if (::fstat(fd, &opened) != 0 || ::stat(name, &named) != 0 ||
      opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
    return;
  appended = true;
  if (const char* cut = std::getenv("KEPSTAMP_TEST_CUT_TO")) {
    if (::truncate(name, std::atol(cut)) != 0) std::abort();
    return;
  }
  int file = ::open(name, O_WRONLY | O_APPEND);
  static const char kMore[] = "appended\n";
  if (file < 0 || ::write(file, kMore, sizeof kMore - 1) != sizeof kMore - 1)
    std::abort();
  ::close(file);
}

template <typename Function>
Function Real(const char* symbol) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  AppendIfNamed(fd);
  return Real<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  AppendIfNamed(fd);
  return Real<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, buffer, size,
                                                               offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
  AppendIfNamed(fd);
  return Real<ssize_t (*)(int, void*, size_t, off_t)>("pread64")(fd, buffer,
                                                                 size, offset);
}

extern "C" off_t lseek(int fd, off_t offset, int whence) {
  AppendIfNamed(fd);
  return Real<off_t (*)(int, off_t, int)>("lseek")(fd, offset, whence);
}

extern "C" off_t lseek64(int fd, off_t offset, int whence) {
  AppendIfNamed(fd);
  return Real<off_t (*)(int, off_t, int)>("lseek64")(fd, offset, whence);
}

extern "C" ssize_t copy_file_range(int in, off_t* in_offset, int out,
                                   off_t* out_offset, size_t size,
                                   unsigned int flags) {
  AppendIfNamed(in);
  return Real<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned int)>(
      "copy_file_range")(in, in_offset, out, out_offset, size, flags);
}
