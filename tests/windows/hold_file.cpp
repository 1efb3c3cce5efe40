// A test helper for Windows: holds a file the way another program might,
// until a release file appears (or a minute has passed).
//
//   kepstamp_hold_file share FILE RELEASE   open FILE with no sharing at all
//   kepstamp_hold_file lock FILE RELEASE    open FILE shared, lock all of it
//   kepstamp_hold_file view FILE RELEASE    open FILE for reading, sharing
//                                           everything, deletion too, as a
//                                           viewer or an indexer does
//   kepstamp_hold_file read FILE RELEASE    open FILE for reading, sharing
//                                           reading only, as a backup agent
//                                           does
//
// Prints "held" on standard output once the file is held.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: kepstamp_hold_file share|lock|view|read FILE RELEASE\n",
               stderr);
    return 2;
  }
  const bool lock = std::wcscmp(argv[1], L"lock") == 0;
  const bool view = std::wcscmp(argv[1], L"view") == 0;
  const bool read = std::wcscmp(argv[1], L"read") == 0;
  HANDLE file = ::CreateFileW(
      argv[2], view || read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
      view   ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
      : lock ? FILE_SHARE_READ | FILE_SHARE_WRITE
      : read ? FILE_SHARE_READ
             : 0,
      nullptr, view || read ? OPEN_EXISTING : OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open: error %lu\n", ::GetLastError());
    return 1;
  }
  OVERLAPPED whole{};
  if (lock && ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                           &whole) == 0) {
    std::fprintf(stderr, "cannot lock: error %lu\n", ::GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  for (int i = 0; i < 1200; ++i) {
    if (::GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(50);
  }
  ::CloseHandle(file);
  return 0;
}
