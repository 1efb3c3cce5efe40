// Looks at a name of the directory as itself and removes it through the
// same handle, on Windows: what is removed is exactly the file the handle
// shows, a link itself (never what it names), never a directory.
#ifndef KEPSTAMP_PLATFORM_WIN32_FILE_REMOVAL_H_
#define KEPSTAMP_PLATFORM_WIN32_FILE_REMOVAL_H_

#include <string>
#include <string_view>

#include "core/file_look.h"
#include "platform/win32/handle.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// Opens the name itself with the access asked: a link or junction is
// opened as the link, a directory as the directory. Answers 0 or the error.
DWORD OpenItself(const std::wstring& path, DWORD access, UniqueHandle* file);

// What the open file, opened under that name of the current directory, is,
// as LookAtFile answers it: a name that reaches a file elsewhere is no file
// of the directory (kOther). Windows opens a link as the link; wine opens
// a POSIX symbolic link as the file it names, and removing that would
// remove a file outside. Answers 0 or the error.
DWORD LookThroughHandle(HANDLE file, std::string_view name, FileLook* look);

// Deletes the file open with DELETE access, read-only or not: with POSIX
// semantics and the read-only attribute ignored where Windows can (10
// version 1809 and later, on NTFS); elsewhere the attribute is cleared
// first, and put back when the deletion fails. The name goes when the
// handle is closed. Answers 0 or the error.
DWORD DeleteThroughHandle(HANDLE file);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_FILE_REMOVAL_H_
