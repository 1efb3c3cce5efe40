// Reads the entries of the current directory on Windows, in the order
// Windows gives, for the listing and the tidy-up. Every entry is read and
// judged by the program's own rules: Windows' own pattern matching would
// also match the 8.3 short names.
#ifndef KEPSTAMP_PLATFORM_WIN32_DIRECTORY_READER_H_
#define KEPSTAMP_PLATFORM_WIN32_DIRECTORY_READER_H_

#include <functional>
#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// A search of the current directory's entries.
struct DirectorySearch {
  std::wstring directory;    // the directory's prefix (win32/paths.h)
  UniqueFindHandle handle;   // none when the directory holds no entry
  WIN32_FIND_DATAW found{};  // the first entry, while none has been visited
};

// Starts a search of the current directory into *search. Answers 0 or the
// error of a directory that cannot be searched.
DWORD StartDirectorySearch(DirectorySearch* search);

// Calls visit for each entry of a started search but "." and "..". Answers
// 0, or the error of a read that ended the search early, which would
// silently shorten what it found.
DWORD ForEachDirectoryEntry(
    DirectorySearch& search,
    const std::function<void(const WIN32_FIND_DATAW&)>& visit);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_DIRECTORY_READER_H_
