// Opens a file of the current directory as itself, and only a file with
// data of its own: never through a symbolic link, a junction or a mount
// point, which another user may put under the name between the listing and
// the open; yet a file that a filter serves (a OneDrive or other cloud
// file, a deduplicated or compressed file) is read and written as usual.
#ifndef KEPSTAMP_PLATFORM_WIN32_FILE_OPEN_H_
#define KEPSTAMP_PLATFORM_WIN32_FILE_OPEN_H_

#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// Shared for reading, writing and deletion: what another program that has
// the file open (an accounting program, a viewer) may go on doing.
inline constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// How the data of the file is to be reached.
enum class DataUse {
  // Read or written: a file that a filter serves is opened again without
  // FILE_FLAG_OPEN_REPARSE_POINT, so that the filter serves its data (a
  // cloud file may be fetched).
  kReadOrWrite,
  // Only its attributes, times or name: it stays opened as itself.
  kAttributesOnly,
};

struct FileOpen {
  UniqueHandle file;                  // the open file: valid only on success
  DWORD error = 0;                    // the error of the open that failed, or 0
  bool not_a_file = false;            // a link, directory or device: not opened
  BY_HANDLE_FILE_INFORMATION info{};  // of the open file, on success
};

// Opens path with CreateFileW's access, sharing, disposition and flags
// (FILE_FLAG_OPEN_REPARSE_POINT is added where it is needed). Exactly one
// of file.valid(), error != 0 and not_a_file holds afterwards.
FileOpen OpenFileWithData(const std::wstring& path, DWORD access, DWORD share,
                          DWORD disposition, DWORD flags, DataUse use);

// Whether two open files are one: same volume and same file index.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& a,
              const BY_HANDLE_FILE_INFORMATION& b);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_FILE_OPEN_H_
