// The listing of the current directory, on Windows.
//
// Every entry is read and matched by the program's own rule: Windows' own
// pattern matching would also match the 8.3 short names.
#include "core/failure_numbers.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_kinds.h"
#include "platform/win32_handle.h"
#include "platform/win32_paths.h"
#include "platform/win32_services.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

// What the DOS search for normal files finds: read-only and archive files
// are members; directories, hidden and system files are not, and neither
// is a link (a symbolic link or junction is never followed). A cloud or
// deduplicated file is a file like any other. The entry's reparse tag is
// in dwReserved0 when it is a reparse point.
bool IsNormalFile(const WIN32_FIND_DATAW& found) {
  return (found.dwFileAttributes &
          (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
         HoldsFileData(found.dwFileAttributes, found.dwReserved0);
}

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' &&
         (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

SystemResult ForEachEntryOfCurrentDirectory(
    const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
  const std::wstring pattern = CurrentDirectoryPrefix() + L"*";
  WIN32_FIND_DATAW found{};
  UniqueFindHandle search(::FindFirstFileExW(
      pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
      FIND_FIRST_EX_LARGE_FETCH));
  if (!search.valid()) {
    DWORD error = ::GetLastError();
    // The root of a drive has no "." entry: an empty one finds nothing.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES)
      return FailedWith(FailureForOpen(error), ErrorText(error));
    return Succeeded();
  }
  do {
    if (!IsDotEntry(found.cFileName)) visit(found);
  } while (::FindNextFileW(search.get(), &found) != 0);
  // A read error would silently shorten the file set.
  DWORD error = ::GetLastError();
  if (error != ERROR_NO_MORE_FILES)
    return FailedWith(FailureForWrite(error), ErrorText(error));
  return Succeeded();
}

SystemResult ListCurrentDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  return ForEachEntryOfCurrentDirectory([&](const WIN32_FIND_DATAW& found) {
    std::string name = Utf16ToUtf8(std::wstring_view(found.cFileName));
    if (!wanted(name)) return;
    DirectoryEntry entry;
    entry.name = std::move(name);
    entry.regular_file = IsNormalFile(found);
    entries->push_back(std::move(entry));
  });
}

}  // namespace kepstamp::win32
