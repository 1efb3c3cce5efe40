// Windows' own folders (the Windows folder, System32, SysWOW64), in which a
// run keeps no copies and writes no records.
//
// A run lands there without anyone asking: a scheduled task whose "Start
// in" folder was lost starts in System32, and cmd, which cannot start in a
// UNC folder, falls back to the Windows folder. kepstamp would then copy
// nothing, write its log and marker among Windows' files and end as if all
// were well. The folders are told by identity (volume and file index),
// never by path, which has many spellings (case, 8.3 names, "\\?\",
// junctions).
#ifndef KEPSTAMP_PLATFORM_WIN32_WINDOWS_FOLDERS_H_
#define KEPSTAMP_PLATFORM_WIN32_WINDOWS_FOLDERS_H_

#include <string>
#include <vector>

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

enum class WindowsFolder { kNone, kWindows, kSystem, kSystemWow64 };

// One of Windows' own folders, as it was found on this machine.
struct KnownWindowsFolder {
  WindowsFolder folder;
  BY_HANDLE_FILE_INFORMATION identity;
};

// Which of the known folders the directory of that identity is, or kNone;
// pure.
WindowsFolder WhichWindowsFolder(const BY_HANDLE_FILE_INFORMATION& directory,
                                 const std::vector<KnownWindowsFolder>& known);

// Which of Windows' own folders the current directory is, into *folder.
// Answers 0, or the error of a current directory that cannot be opened
// (one whose attributes may not be read is none of Windows' folders). A
// folder of Windows' that cannot be found or opened is one the current
// directory cannot be.
DWORD CurrentWindowsFolder(WindowsFolder* folder);

// Why a run there is refused, in words for the line on standard error.
std::string WhyNotInWindowsFolder(WindowsFolder folder);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_WINDOWS_FOLDERS_H_
