// Gives a finished copy its target's name on Windows.
#include "platform/win32/rename.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/bounded_wait.h"
#include "platform/win32/file_open.h"
#include "platform/win32/handle.h"

namespace kepstamp::win32 {
namespace {

// FILE_RENAME_FLAG_IGNORE_READONLY_ATTRIBUTE (Windows 10 version 1809),
// which the mingw-w64 headers do not have, and FileRenameInfoEx, which they
// offer only for a _WIN32_WINNT that cannot be set.
constexpr DWORD kRenameIgnoringReadOnly = 0x00000040;
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The attributes a program may set; the others belong to the file system.
constexpr DWORD kSettableAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// What a Windows or a file system without the rename by handle, or
// without one of its flags, answers.
bool NoRenameThroughHandle(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED ||
         error == ERROR_INVALID_LEVEL;
}

// What a target open in another program answers, for as long as it is
// open: a moment, for a viewer, an indexer or another run.
bool HeldByAnother(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION;
}

// The rename with POSIX semantics: the old target goes from its name at
// once, even while others have it open with delete sharing.
DWORD RenameThroughHandle(HANDLE file, const std::wstring& target_path,
                          bool replace) {
  const std::size_t name_bytes = target_path.size() * sizeof(wchar_t);
  const std::size_t size =
      offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t);
  // In 8-byte units: the structure holds a handle.
  std::vector<std::uint64_t> buffer((size + 7) / 8, 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->Flags = FILE_RENAME_FLAG_POSIX_SEMANTICS;
  if (replace)
    rename->Flags |=
        FILE_RENAME_FLAG_REPLACE_IF_EXISTS | kRenameIgnoringReadOnly;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name_bytes);
  std::memcpy(rename->FileName, target_path.c_str(),
              name_bytes + sizeof(wchar_t));
  if (::SetFileInformationByHandle(file, kFileRenameInfoEx, rename,
                                   static_cast<DWORD>(size)) != 0)
    return 0;
  return ::GetLastError();
}

// An old target whose read-only attribute was cleared for the move.
struct ClearedTarget {
  bool cleared = false;
  DWORD attributes = 0;  // as they were
  BY_HANDLE_FILE_INFORMATION info{};
};

// Opens the target as itself (a link there is the link), to read or set
// its attributes.
UniqueHandle OpenTargetAttributes(const std::wstring& target_path) {
  return UniqueHandle(::CreateFileW(
      target_path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
      kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool SetAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of zero are left as they are
  basic.FileAttributes = attributes & kSettableAttributes;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic,
                                      sizeof basic) != 0;
}

// Clears the read-only attribute of an old target, which MoveFileExW does
// not replace. The handle is closed again before the move. Answers 0 or
// the error; an absent target, or one that cannot be looked at, is left to
// the move.
DWORD ClearReadOnly(const std::wstring& target_path, ClearedTarget* target) {
  UniqueHandle file = OpenTargetAttributes(target_path);
  FILE_BASIC_INFO basic{};
  if (!file.valid() ||
      ::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic,
                                     sizeof basic) == 0 ||
      !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY) ||
      (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return 0;
  if (::GetFileInformationByHandle(file.get(), &target->info) == 0 ||
      !SetAttributes(file.get(),
                     basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}))
    return ::GetLastError();
  target->cleared = true;
  target->attributes = basic.FileAttributes;
  return 0;
}

// Gives a target that stays the read-only attribute it had, when it is
// still the same file.
void PutBackReadOnly(const std::wstring& target_path,
                     const ClearedTarget& target) {
  UniqueHandle file = OpenTargetAttributes(target_path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0 ||
      !SameFile(info, target.info))
    return;
  // The copy has failed already and says why; a target left writable is
  // still the old target, whole.
  (void)SetAttributes(file.get(), target.attributes);
}

}  // namespace

AfterHandleRename AfterRenameThroughHandle(DWORD answer) {
  if (answer == 0) return AfterHandleRename::kNamed;
  // Access denied is also what a Windows 10 before version 1809, which
  // renames with POSIX semantics but cannot ignore the read-only attribute,
  // may answer for a read-only target, and what a file system answers that
  // refuses what it does not do. The move clears the attribute, and waits
  // for a target that another program holds as this rename would.
  if (NoRenameThroughHandle(answer) || answer == ERROR_ACCESS_DENIED)
    return AfterHandleRename::kMoveInstead;
  if (HeldByAnother(answer)) return AfterHandleRename::kWaitForHolder;
  return AfterHandleRename::kFailed;
}

DWORD GiveTargetName(HANDLE file, const std::wstring& temporary_path,
                     const std::wstring& target_path, bool replace) {
  bool through_handle = true;
  ClearedTarget read_only;
  const DWORD error = RetriedWhileHeld(
      [&]() -> DWORD {
        if (through_handle) {
          const DWORD answer = RenameThroughHandle(file, target_path, replace);
          if (AfterRenameThroughHandle(answer) !=
              AfterHandleRename::kMoveInstead)
            return answer;  // named, failed, or waited for as held
          through_handle = false;
        }
        if (replace && !read_only.cleared) {
          if (DWORD cleared = ClearReadOnly(target_path, &read_only))
            return cleared;
        }
        DWORD flags = MOVEFILE_WRITE_THROUGH;
        if (replace) flags |= MOVEFILE_REPLACE_EXISTING;
        if (::MoveFileExW(temporary_path.c_str(), target_path.c_str(), flags) !=
            0)
          return 0;
        return ::GetLastError();
      },
      HeldByAnother);
  if (error != 0 && read_only.cleared) PutBackReadOnly(target_path, read_only);
  return error;
}

}  // namespace kepstamp::win32
