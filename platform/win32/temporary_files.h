// The temporary files that copies are made in, on Windows, and the tidying
// of those that interrupted runs left behind.
//
// A run holds its temporary file open without read or write sharing until
// the file has its final name, so one that can be opened without any
// sharing belongs to no living run. The names are of the one form every
// system uses (temporary_name.h).
#ifndef KEPSTAMP_PLATFORM_WIN32_TEMPORARY_FILES_H_
#define KEPSTAMP_PLATFORM_WIN32_TEMPORARY_FILES_H_

#include <string>

#include "core/system_result.h"
#include "platform/win32/directory_reader.h"
#include "platform/win32/handle.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

struct TemporaryFile {
  UniqueHandle file;  // open for writing and deletion, shared for deletion
  std::wstring path;  // the full path it was created under
  std::string name;   // that name alone, in UTF-8, for messages
};

// Creates a new, empty temporary file in directory (a prefix ending in a
// backslash), encrypted when asked. Answers 0 or the error of the create.
// An encrypted one that the file system made plain is refused with
// kNotEncrypted and is not left behind.
DWORD CreateTemporaryFile(const std::wstring& directory, bool encrypted,
                          TemporaryFile* temporary);
inline constexpr DWORD kNotEncrypted = ERROR_ENCRYPTION_FAILED;

// Removes the temporary file of a copy that failed, through its own handle,
// which is then closed. When even that fails, the failure's reason says so
// ("; NAME not removed: REASON"): the file is left for a later run to tidy.
SystemResult RemoveTemporary(TemporaryFile* temporary, SystemResult result);

// Removes the temporary files among the entries of a started search of the
// current directory (win32/directory_reader.h) that are certainly this
// program's and that no living run holds. Follows no link. Answers 0, or
// the error of a read that ended the search early; a file that cannot be
// removed now is simply left for a later run.
DWORD RemoveAbandonedTemporaryFiles(DirectorySearch& search);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_TEMPORARY_FILES_H_
