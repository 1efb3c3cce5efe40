// Reads the entries of the current directory, on Windows.
#include "platform/win32/directory_reader.h"

#include "platform/win32/paths.h"

namespace kepstamp::win32 {
namespace {

// The two entries every directory but a drive's root has, which belong to
// no file set.
bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' &&
         (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

DWORD StartDirectorySearch(DirectorySearch* search) {
  search->directory = CurrentDirectoryPrefix();
  const std::wstring pattern = search->directory + L"*";
  search->handle = UniqueFindHandle(::FindFirstFileExW(
      pattern.c_str(), FindExInfoBasic, &search->found, FindExSearchNameMatch,
      nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (search->handle.valid()) return 0;
  const DWORD error = ::GetLastError();
  // The root of a drive has no "." entry: an empty one finds nothing.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return 0;
  return error;
}

DWORD ForEachDirectoryEntry(
    DirectorySearch& search,
    const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
  if (!search.handle.valid()) return 0;
  do {
    if (!IsDotOrDotDot(search.found.cFileName)) visit(search.found);
  } while (::FindNextFileW(search.handle.get(), &search.found) != 0);
  const DWORD error = ::GetLastError();
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

}  // namespace kepstamp::win32
