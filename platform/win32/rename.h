// Gives a finished copy its target's name on Windows.
//
// An existing target is replaced even while another program holds it open
// with delete sharing (a viewer, an indexer, a second run) and even when it
// is read-only, as a rename replaces a file on POSIX: where Windows can
// (10 version 1809 and later, on NTFS), with a POSIX-semantics rename that
// ignores the read-only attribute; elsewhere by clearing the old target's
// read-only attribute and moving over it, tried again within the bounded
// wait while the target is held.
#ifndef KEPSTAMP_PLATFORM_WIN32_RENAME_H_
#define KEPSTAMP_PLATFORM_WIN32_RENAME_H_

#include <string>

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// What is left to do after the rename through the handle (FileRenameInfoEx
// with POSIX semantics) answered.
enum class AfterHandleRename {
  kNamed,          // the copy has its name
  kMoveInstead,    // the read-only attribute cleared and MoveFileExW
  kWaitForHolder,  // the same rename again after a pause, within the wait
  kFailed,         // the copy fails with the answer
};

// The choice for the answer (0 or the error) of that rename; pure.
AfterHandleRename AfterRenameThroughHandle(DWORD answer);

// Gives the file open as `file` (with DELETE access) and named
// temporary_path the name target_path. With replace, an existing target is
// replaced; without, it is never touched and the answer is
// ERROR_ALREADY_EXISTS or ERROR_FILE_EXISTS. The caller holds no handle of
// its own on the target. Answers 0 or the error.
DWORD GiveTargetName(HANDLE file, const std::wstring& temporary_path,
                     const std::wstring& target_path, bool replace);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_RENAME_H_
