// Paths of names in the current directory.
#include "platform/win32/paths.h"

#include "platform/win32/text.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

std::wstring LongPathForm(std::wstring_view directory) {
  std::wstring path;
  // Tested before the plain two-backslash case, which these forms also match: otherwise `\\?\C:\A`
  // would become `\\?\UNC\?\C:\A`.
  if (directory.substr(0, 4) == L"\\\\?\\" ||
      directory.substr(0, 4) == L"\\\\.\\") {
    path = directory;
  } else if (directory.substr(0, 2) == L"\\\\") {
    // A share's two leading backslashes give way to the prefix: `\\server\share` becomes
    // `\\?\UNC\server\share\`.
    path = L"\\\\?\\UNC\\";
    path += directory.substr(2);
  } else {
    path = L"\\\\?\\";
    path += directory;
  }
  // A drive's root, `C:\`, already ends in one. The path is never empty here, as each branch
  // leaves at least a prefix.
  if (path.back() != L'\\') path += L'\\';
  return path;
}

std::wstring CurrentDirectoryPrefix() {
  std::wstring directory(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()),
                                          directory.data());
    if (length == 0) return std::wstring();  // names stay relative
    // A length that fits leaves out the terminator, so it is below the size; otherwise the loop
    // asks again, as the directory may have changed meanwhile.
    if (length < directory.size()) {
      directory.resize(length);
      return LongPathForm(directory);
    }
    directory.resize(length);  // the size asked for, terminator included
  }
}

std::wstring InCurrentDirectory(std::string_view name) {
  return CurrentDirectoryPrefix() + Utf8ToUtf16<wchar_t>(name);
}

}  // namespace kepstamp::win32
