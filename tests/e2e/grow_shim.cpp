// A library preloaded into kepstamp by tests to grow a member while it is
// copied, as a program still writing to it would: KEPSTAMP_TEST_GROW names
// a file, and before each read the program makes from that file, another
// 64 KiB of '+' is appended to it, up to 4 MiB in all. Whatever the program
// found the size to be when it opened the file, the file is longer by the
// time it reads.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Whether the descriptor is open on the file to grow.
bool IsGrowingFile(int fd) {
  static const char* name = std::getenv("KEPSTAMP_TEST_GROW");
  if (name == nullptr) return false;
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(name, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void GrowBeforeRead(int fd) {
  static int times = 0;
  if (times == 64 || !IsGrowingFile(fd)) return;
  ++times;
  static const std::string more(64 << 10, '+');
  int appender = ::open(std::getenv("KEPSTAMP_TEST_GROW"), O_WRONLY | O_APPEND);
  if (appender < 0) std::abort();  // the test must not pass without growth
  if (::write(appender, more.data(), more.size()) !=
      static_cast<ssize_t>(more.size()))
    std::abort();
  ::close(appender);
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  GrowBeforeRead(fd);
  return real(fd, data, size);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  GrowBeforeRead(fd);
  return real(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off64_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  GrowBeforeRead(fd);
  return real(fd, data, size, offset);
}

ssize_t readv(int fd, const iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const iovec*, int)>("readv");
  GrowBeforeRead(fd);
  return real(fd, parts, count);
}

ssize_t copy_file_range(int in, off64_t* in_offset, int out,
                        off64_t* out_offset, size_t size, unsigned flags) {
  static auto real =
      Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>(
          "copy_file_range");
  GrowBeforeRead(in);
  return real(in, in_offset, out, out_offset, size, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
  static auto real = Real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
  GrowBeforeRead(in);
  return real(out, in, offset, size);
}

}  // extern "C"
