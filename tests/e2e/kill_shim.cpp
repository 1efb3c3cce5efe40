// A library preloaded into kepstamp by tests to kill it at a chosen step of
// its work, as a power cut or `kill -9` would. KEPSTAMP_TEST_KILL_AT holds a
// step and a count ("write 2": just after the second write of copy data);
// when that call has returned, the program is killed with SIGKILL. Steps:
//   create   a new file made (a temporary file for a copy)
//   write    copy data written to a file other than the log
//   sync     a file other than the log flushed to disk
//   rename   a file given another name (a copy put in place)
//   dirsync  a directory flushed to disk
//   log      a write to the activity log
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Kind { kOther, kDirectory, kLog, kFile };

// What the descriptor is open on: the log is told apart by its name.
Kind KindOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Kind::kOther;
  if (S_ISDIR(status.st_mode)) return Kind::kDirectory;
  if (!S_ISREG(status.st_mode)) return Kind::kOther;
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return Kind::kFile;
  path[length] = '\0';
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  return ::strcasecmp(name, "kepstamp.log") == 0 ? Kind::kLog : Kind::kFile;
}

// Counts a call of a step that succeeded, and kills the program when it is
// the one asked for.
void Passed(const char* step) {
  static const char* wanted = std::getenv("KEPSTAMP_TEST_KILL_AT");
  static int seen = 0;
  if (wanted == nullptr) return;
  const std::size_t length = std::strlen(step);
  if (std::strncmp(wanted, step, length) != 0 || wanted[length] != ' ') return;
  if (++seen == std::atoi(wanted + length + 1)) ::raise(SIGKILL);
}

void AfterWrite(int fd, long result) {
  if (result <= 0) return;
  Kind kind = KindOf(fd);
  if (kind == Kind::kLog) Passed("log");
  if (kind == Kind::kFile) Passed("write");
}

void AfterSync(int fd, int result) {
  if (result != 0) return;
  Kind kind = KindOf(fd);
  if (kind == Kind::kDirectory) Passed("dirsync");
  if (kind == Kind::kFile) Passed("sync");
}

void AfterOpen(int flags, int result) {
  const bool creates_new = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) ||
                           (flags & O_TMPFILE) == O_TMPFILE;
  if (result >= 0 && creates_new) Passed("create");
}

void AfterRename(int result) {
  if (result == 0) Passed("rename");
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t ModeArgument(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  ssize_t result = real(fd, data, size);
  AfterWrite(fd, result);
  return result;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real =
      Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  ssize_t result = real(fd, data, size, offset);
  AfterWrite(fd, result);
  return result;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
  static auto real =
      Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  ssize_t result = real(fd, data, size, offset);
  AfterWrite(fd, result);
  return result;
}

ssize_t copy_file_range(int in, off64_t* in_offset, int out,
                        off64_t* out_offset, size_t size, unsigned flags) {
  static auto real =
      Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>(
          "copy_file_range");
  ssize_t result = real(in, in_offset, out, out_offset, size, flags);
  AfterWrite(out, result);
  return result;
}

int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  int result = real(fd);
  AfterSync(fd, result);
  return result;
}

int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  int result = real(fd);
  AfterSync(fd, result);
  return result;
}

int mkostemp(char* name, int flags) {
  static auto real = Real<int (*)(char*, int)>("mkostemp");
  int result = real(name, flags);
  AfterOpen(O_CREAT | O_EXCL, result);
  return result;
}

int mkostemp64(char* name, int flags) {
  static auto real = Real<int (*)(char*, int)>("mkostemp64");
  int result = real(name, flags);
  AfterOpen(O_CREAT | O_EXCL, result);
  return result;
}

int mkostemps(char* name, int suffix_length, int flags) {
  static auto real = Real<int (*)(char*, int, int)>("mkostemps");
  int result = real(name, suffix_length, flags);
  AfterOpen(O_CREAT | O_EXCL, result);
  return result;
}

int mkostemps64(char* name, int suffix_length, int flags) {
  static auto real = Real<int (*)(char*, int, int)>("mkostemps64");
  int result = real(name, suffix_length, flags);
  AfterOpen(O_CREAT | O_EXCL, result);
  return result;
}

int open(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  int result = real(path, flags, mode);
  AfterOpen(flags, result);
  return result;
}

int open64(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  int result = real(path, flags, mode);
  AfterOpen(flags, result);
  return result;
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  int result = real(dir, path, flags, mode);
  AfterOpen(flags, result);
  return result;
}

int openat64(int dir, const char* path, int flags, ...) {
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  int result = real(dir, path, flags, mode);
  AfterOpen(flags, result);
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  int result = real(from, to);
  AfterRename(result);
  return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*)>("renameat");
  int result = real(from_dir, from, to_dir, to);
  AfterRename(result);
  return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to,
              unsigned flags) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  int result = real(from_dir, from, to_dir, to, flags);
  AfterRename(result);
  return result;
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  int result = real(from, to);
  AfterRename(result);
  return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to,
           int flags) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  int result = real(from_dir, from, to_dir, to, flags);
  AfterRename(result);
  return result;
}

}  // extern "C"
