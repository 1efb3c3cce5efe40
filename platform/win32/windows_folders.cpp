// Windows' own folders, told by identity.
#include "platform/win32/windows_folders.h"

#include "platform/win32/file_open.h"
#include "platform/win32/handle.h"
#include "platform/win32/paths.h"

namespace kepstamp::win32 {
namespace {

// The identity of the directory at path, following a junction there: a
// folder that leads into the Windows folder is the Windows folder.
DWORD DirectoryIdentity(const std::wstring& path,
                        BY_HANDLE_FILE_INFORMATION* identity) {
  UniqueHandle directory(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       kShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory.valid()) return ::GetLastError();
  if (::GetFileInformationByHandle(directory.get(), identity) == 0)
    return ::GetLastError();
  return 0;
}

// The path that one of GetWindowsDirectoryW and its kin answers, or empty
// when it answers none (SysWOW64 on a 32-bit Windows).
std::wstring FolderPath(UINT(WINAPI* get)(LPWSTR, UINT)) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = get(path.data(), static_cast<UINT>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // the size asked for, terminator included
  }
}

std::vector<KnownWindowsFolder> FindWindowsFolders() {
  // The Windows folder twice: the shared one, and the one a program is
  // shown, which Remote Desktop may give each user.
  const struct {
    WindowsFolder folder;
    UINT(WINAPI* get)(LPWSTR, UINT);
  } folders[] = {
      {WindowsFolder::kWindows, &::GetSystemWindowsDirectoryW},
      {WindowsFolder::kWindows, &::GetWindowsDirectoryW},
      {WindowsFolder::kSystem, &::GetSystemDirectoryW},
      {WindowsFolder::kSystemWow64, &::GetSystemWow64DirectoryW},
  };
  std::vector<KnownWindowsFolder> known;
  for (const auto& folder : folders) {
    const std::wstring path = FolderPath(folder.get);
    KnownWindowsFolder found{folder.folder, {}};
    if (!path.empty() && DirectoryIdentity(path, &found.identity) == 0)
      known.push_back(found);
  }
  return known;
}

}  // namespace

WindowsFolder WhichWindowsFolder(const BY_HANDLE_FILE_INFORMATION& directory,
                                 const std::vector<KnownWindowsFolder>& known) {
  for (const KnownWindowsFolder& folder : known) {
    if (SameFile(directory, folder.identity)) return folder.folder;
  }
  return WindowsFolder::kNone;
}

DWORD CurrentWindowsFolder(WindowsFolder* folder) {
  BY_HANDLE_FILE_INFORMATION current{};
  if (DWORD error = DirectoryIdentity(CurrentDirectoryPrefix(), &current)) {
    // Every user may read the attributes of Windows' own folders: a
    // directory that denies it is none of them, and its listing says what
    // the run may do there.
    if (error != ERROR_ACCESS_DENIED) return error;
    *folder = WindowsFolder::kNone;
    return 0;
  }
  *folder = WhichWindowsFolder(current, FindWindowsFolders());
  return 0;
}

std::string WhyNotInWindowsFolder(WindowsFolder folder) {
  const char* name = folder == WindowsFolder::kSystem ? "the System folder"
                     : folder == WindowsFolder::kSystemWow64
                         ? "the SysWOW64 folder"
                         : "the Windows folder";
  return std::string("it is ") + name +
         ", where kepstamp writes nothing (a scheduled task whose \"Start "
         "in\" folder is lost, or a UNC folder that cmd could not start in, "
         "runs there)";
}

}  // namespace kepstamp::win32
