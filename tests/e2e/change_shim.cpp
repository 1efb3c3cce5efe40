// A library preloaded into kepstamp by tests to change a member while it is
// copied, as a program still writing to it would. KEPSTAMP_TEST_CHANGE names
// the file; each time the program copies it from the start, the file is
// changed once, before the first read, copy or send past the start (so
// after its first piece is copied): at most KEPSTAMP_TEST_CHANGES times, one
// copy after another (64 if unset):
// - KEPSTAMP_TEST_CHANGE_HOW=grow (the default): another 64 KiB of '+' is
//   appended, as a log written to meanwhile;
// - KEPSTAMP_TEST_CHANGE_HOW=rewrite: the file is cut to nothing and written
//   again, just as long, all of one letter ('B' the first time, then 'C',
//   ...), as a database rewrites its file in place;
// - KEPSTAMP_TEST_CHANGE_HOW=restamp: rewritten so, and then given back its
//   modification time, so that only its status-change time tells.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* ChangedName() { return std::getenv("KEPSTAMP_TEST_CHANGE"); }

// Whether the descriptor is open on the file to change.
bool IsChangingFile(int fd) {
  const char* name = ChangedName();
  if (name == nullptr) return false;
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(name, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The test must not pass without the change it asked for.
void WriteWhole(int fd, const std::string& data) {
  if (::write(fd, data.data(), data.size()) !=
      static_cast<ssize_t>(data.size()))
    std::abort();
}

void Change() {
  static int times = 0;
  static const int limit = [] {
    const char* set = std::getenv("KEPSTAMP_TEST_CHANGES");
    return set != nullptr ? std::atoi(set) : 64;
  }();
  if (times >= limit) return;
  ++times;
  const char* how = std::getenv("KEPSTAMP_TEST_CHANGE_HOW");
  const bool restamp = how != nullptr && std::strcmp(how, "restamp") == 0;
  if (restamp || (how != nullptr && std::strcmp(how, "rewrite") == 0)) {
    struct stat named {};
    if (::stat(ChangedName(), &named) != 0) std::abort();
    int writer = ::open(ChangedName(), O_WRONLY | O_TRUNC);
    if (writer < 0) std::abort();
    WriteWhole(writer, std::string(static_cast<std::size_t>(named.st_size),
                                   static_cast<char>('A' + times)));
    const timespec times_before[2] = {named.st_atim, named.st_mtim};
    if (restamp && ::futimens(writer, times_before) != 0) std::abort();
    ::close(writer);
    return;
  }
  int appender = ::open(ChangedName(), O_WRONLY | O_APPEND);
  if (appender < 0) std::abort();
  WriteWhole(appender, std::string(64 << 10, '+'));
  ::close(appender);
}

void BeforeReadAt(int fd, off64_t offset) {
  static bool from_the_start = false;
  if (offset < 0 || !IsChangingFile(fd)) return;
  if (offset == 0) {
    from_the_start = true;
  } else if (from_the_start) {
    from_the_start = false;
    Change();
  }
}

off64_t CurrentOffset(int fd) { return ::lseek64(fd, 0, SEEK_CUR); }

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  BeforeReadAt(fd, CurrentOffset(fd));
  return real(fd, data, size);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  BeforeReadAt(fd, offset);
  return real(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off64_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  BeforeReadAt(fd, offset);
  return real(fd, data, size, offset);
}

ssize_t readv(int fd, const iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const iovec*, int)>("readv");
  BeforeReadAt(fd, CurrentOffset(fd));
  return real(fd, parts, count);
}

ssize_t copy_file_range(int in, off64_t* in_offset, int out,
                        off64_t* out_offset, size_t size, unsigned flags) {
  static auto real =
      Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>(
          "copy_file_range");
  BeforeReadAt(in, in_offset != nullptr ? *in_offset : CurrentOffset(in));
  return real(in, in_offset, out, out_offset, size, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
  static auto real = Real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
  BeforeReadAt(in, offset != nullptr ? *offset : CurrentOffset(in));
  return real(out, in, offset, size);
}

}  // extern "C"
