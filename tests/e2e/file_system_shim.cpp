// A library preloaded into kepstamp by tests to make the file system behave
// as some real ones do (FUSE mounts, exFAT, SMB and NFS shares, ext4 without
// file types). KEPSTAMP_TEST_FS is a comma-separated list of behaviours;
// KEPSTAMP_TEST_FS_FILE names the file some of them act on.
//
//   kernel-copy-refused  copy_file_range fails with EXDEV
//   kernel-copy-empty    copy_file_range copies nothing (answers 0)
//   kernel-copy-stops    copy_file_range answers 0 after its first call
//   reads-end-early      reads of the file past its first 64 KiB answer 0,
//                        its times and size unchanged
//   data-map-holes       lseek's SEEK_DATA finds no data (ENXIO) anywhere
//   no-file-types        the listing gives every entry as DT_UNKNOWN
//   damaged-entry        looking at or opening the file (fstatat, open)
//                        fails with EBADMSG
//   listed-twice         the listing gives the file's entry twice
//   no-rename-noreplace  renameat2 with RENAME_NOREPLACE fails with EINVAL,
//                        and link with EPERM (exFAT, SMB)
//   no-locks             flock and fcntl locks fail with ENOLCK
//   busy-while-open      renaming or removing a file this process has open
//                        fails with EBUSY (an SMB client)
//   attributes-refused   fchown, fchmod and fremovexattr fail with EPERM
//   truncate-refused     ftruncate of a copy's temporary file fails, EPERM
//   flush-fails          flushing the file to disk (fsync) fails with EIO
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Behaves(const char* behaviour) {
  static const std::string list = [] {
    const char* set = std::getenv("KEPSTAMP_TEST_FS");
    return "," + std::string(set != nullptr ? set : "") + ",";
  }();
  return list.find("," + std::string(behaviour) + ",") != std::string::npos;
}

const char* NamedFile() { return std::getenv("KEPSTAMP_TEST_FS_FILE"); }

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int Fail(int error) {
  errno = error;
  return -1;
}

// The last part of a path: the program names files of its directory.
const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

bool IsNamedFile(const char* path) {
  const char* named = NamedFile();
  return named != nullptr && std::strcmp(BaseName(path), named) == 0;
}

bool Damaged(const char* path) {
  return Behaves("damaged-entry") && IsNamedFile(path);
}

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

// Whether the descriptor is open on a copy's temporary file.
bool IsTemporaryFile(int fd) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t got = ::readlink(link, path, sizeof path - 1);
  if (got < 0) return false;
  path[got] = '\0';
  return std::strncmp(BaseName(path), ".kepstamp-", 10) == 0;
}

bool IsNamedFileOpenAs(int fd) {
  const char* named = NamedFile();
  struct stat opened {
  }, file{};
  return named != nullptr && ::fstat(fd, &opened) == 0 &&
         ::stat(named, &file) == 0 && opened.st_dev == file.st_dev &&
         opened.st_ino == file.st_ino;
}

// Whether this process has the file that path names open.
bool HeldOpen(int dir, const char* path) {
  struct stat named {};
  static auto real_fstatat =
      Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  if (real_fstatat(dir, path, &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  for (int fd = 0; fd < 1024; ++fd) {
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
      return true;
  }
  return false;
}

bool Busy(int dir, const char* path) {
  return Behaves("busy-while-open") && HeldOpen(dir, path);
}

constexpr off_t kReadLimit = 64 << 10;

// A read at offset of size bytes from fd, cut at the read limit. Answers
// the size to read, 0 for a read to answer as the end of the file.
size_t ReadableSize(int fd, off_t offset, size_t size) {
  if (!Behaves("reads-end-early") || !IsNamedFileOpenAs(fd)) return size;
  if (offset >= kReadLimit) return 0;
  return std::min<size_t>(size, static_cast<size_t>(kReadLimit - offset));
}

}  // namespace

extern "C" {

ssize_t copy_file_range(int in, off64_t* in_offset, int out,
                        off64_t* out_offset, size_t size, unsigned flags) {
  static auto real =
      Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>(
          "copy_file_range");
  static int calls = 0;
  ++calls;
  if (Behaves("kernel-copy-refused")) return Fail(EXDEV);
  if (Behaves("kernel-copy-empty")) return 0;
  if (Behaves("kernel-copy-stops") && calls > 1) return 0;
  off64_t at = in_offset != nullptr ? *in_offset : ::lseek64(in, 0, SEEK_CUR);
  size = ReadableSize(in, at, size);
  if (size == 0) return 0;
  return real(in, in_offset, out, out_offset, size, flags);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  size = ReadableSize(fd, offset, size);
  if (size == 0) return 0;
  return real(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off64_t offset) {
  static auto real = Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  size = ReadableSize(fd, offset, size);
  if (size == 0) return 0;
  return real(fd, data, size, offset);
}

ssize_t read(int fd, void* data, size_t size) {
  static auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  if (Behaves("reads-end-early")) {
    size = ReadableSize(fd, ::lseek64(fd, 0, SEEK_CUR), size);
    if (size == 0) return 0;
  }
  return real(fd, data, size);
}

off_t lseek(int fd, off_t offset, int whence) {
  static auto real = Real<off_t (*)(int, off_t, int)>("lseek");
  if (whence == SEEK_DATA && Behaves("data-map-holes")) return Fail(ENXIO);
  return real(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) {
  static auto real = Real<off64_t (*)(int, off64_t, int)>("lseek64");
  if (whence == SEEK_DATA && Behaves("data-map-holes")) return Fail(ENXIO);
  return real(fd, offset, whence);
}

ssize_t getdents64(int fd, void* buffer, size_t size) {
  static auto real = Real<ssize_t (*)(int, void*, size_t)>("getdents64");
  // Read into half the room, so that an entry can be given twice.
  const bool twice = Behaves("listed-twice") && NamedFile() != nullptr;
  ssize_t got = real(fd, buffer, twice ? size / 2 : size);
  if (got <= 0) return got;
  char* bytes = static_cast<char*>(buffer);
  ssize_t end = got;
  for (ssize_t at = 0; at < got;) {
    auto* entry = reinterpret_cast<dirent64*>(bytes + at);
    if (Behaves("no-file-types")) entry->d_type = DT_UNKNOWN;
    if (twice && std::strcmp(entry->d_name, NamedFile()) == 0 &&
        end + entry->d_reclen <= static_cast<ssize_t>(size)) {
      std::memcpy(bytes + end, entry, entry->d_reclen);
      end += entry->d_reclen;
    }
    at += entry->d_reclen;
  }
  return end;
}

int fstatat(int dir, const char* path, struct stat* status, int flags) {
  static auto real =
      Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  if (Damaged(path)) return Fail(EBADMSG);
  return real(dir, path, status, flags);
}

int fstatat64(int dir, const char* path, struct stat64* status, int flags) {
  static auto real =
      Real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  if (Damaged(path)) return Fail(EBADMSG);
  return real(dir, path, status, flags);
}

int open(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (Damaged(path)) return Fail(EBADMSG);
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (Damaged(path)) return Fail(EBADMSG);
  return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (Damaged(path)) return Fail(EBADMSG);
  return real(dir, path, flags, mode);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to,
              unsigned flags) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  if ((flags & RENAME_NOREPLACE) != 0 && Behaves("no-rename-noreplace"))
    return Fail(EINVAL);
  if (Busy(from_dir, from)) return Fail(EBUSY);
  return real(from_dir, from, to_dir, to, flags);
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  if (Busy(AT_FDCWD, from)) return Fail(EBUSY);
  return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*)>("renameat");
  if (Busy(from_dir, from)) return Fail(EBUSY);
  return real(from_dir, from, to_dir, to);
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  if (Behaves("no-rename-noreplace")) return Fail(EPERM);
  return real(from, to);
}

int unlink(const char* path) {
  static auto real = Real<int (*)(const char*)>("unlink");
  if (Busy(AT_FDCWD, path)) return Fail(EBUSY);
  return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
  static auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  if (Busy(dir, path)) return Fail(EBUSY);
  return real(dir, path, flags);
}

int flock(int fd, int operation) {
  static auto real = Real<int (*)(int, int)>("flock");
  if (Behaves("no-locks") && (operation & LOCK_UN) == 0) return Fail(ENOLCK);
  return real(fd, operation);
}

static int Fcntl(const char* name, int fd, int command, va_list arguments) {
  auto real = Real<int (*)(int, int, ...)>(name);
  void* argument = va_arg(arguments, void*);
  if (Behaves("no-locks") &&
      (command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
       command == F_OFD_SETLKW))
    return Fail(ENOLCK);
  return real(fd, command, argument);
}

int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  int result = Fcntl("fcntl", fd, command, arguments);
  va_end(arguments);
  return result;
}

int fcntl64(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  int result = Fcntl("fcntl64", fd, command, arguments);
  va_end(arguments);
  return result;
}

int fchown(int fd, uid_t owner, gid_t group) {
  static auto real = Real<int (*)(int, uid_t, gid_t)>("fchown");
  if (Behaves("attributes-refused")) return Fail(EPERM);
  return real(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
  static auto real = Real<int (*)(int, mode_t)>("fchmod");
  if (Behaves("attributes-refused")) return Fail(EPERM);
  return real(fd, mode);
}

int fremovexattr(int fd, const char* name) {
  static auto real = Real<int (*)(int, const char*)>("fremovexattr");
  if (Behaves("attributes-refused")) return Fail(EPERM);
  return real(fd, name);
}

int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  if (Behaves("flush-fails") && IsNamedFileOpenAs(fd)) return Fail(EIO);
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  if (Behaves("flush-fails") && IsNamedFileOpenAs(fd)) return Fail(EIO);
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static auto real = Real<int (*)(int, off_t)>("ftruncate");
  if (Behaves("truncate-refused") && IsTemporaryFile(fd)) return Fail(EPERM);
  return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  static auto real = Real<int (*)(int, off64_t)>("ftruncate64");
  if (Behaves("truncate-refused") && IsTemporaryFile(fd)) return Fail(EPERM);
  return real(fd, length);
}

}  // extern "C"
