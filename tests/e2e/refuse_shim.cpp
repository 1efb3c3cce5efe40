// A library preloaded into kepstamp by tests to refuse one name, as a
// security module's rule on a path would: KEPSTAMP_TEST_REFUSE names a file,
// and giving any file that name (rename, link) fails with EACCES, or with
// the error number KEPSTAMP_TEST_REFUSE_ERRNO gives (5, EIO: a disk that
// fails under that name).
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool Refused(const char* name) {
  static const char* refused = std::getenv("KEPSTAMP_TEST_REFUSE");
  static const int error = [] {
    const char* number = std::getenv("KEPSTAMP_TEST_REFUSE_ERRNO");
    return number != nullptr ? std::atoi(number) : EACCES;
  }();
  if (refused == nullptr || std::strcmp(name, refused) != 0) return false;
  errno = error;
  return true;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  return Refused(to) ? -1 : real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*)>("renameat");
  return Refused(to) ? -1 : real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to,
              unsigned flags) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return Refused(to) ? -1 : real(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  return Refused(to) ? -1 : real(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to,
           int flags) {
  static auto real =
      Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  return Refused(to) ? -1 : real(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
