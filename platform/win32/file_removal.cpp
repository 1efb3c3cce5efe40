// The look at a name as itself, and its removal through one handle.
#include "platform/win32/file_removal.h"

#include "platform/win32/file_kinds.h"
#include "platform/win32/file_open.h"
#include "platform/win32/file_time.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"

namespace kepstamp::win32 {
namespace {

// FileDispositionInfoEx and its flags (Windows 10 version 1607, the
// read-only one 1809), which the mingw-w64 headers offer only for a
// _WIN32_WINNT that cannot be set.
constexpr auto kFileDispositionInfoEx =
    static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x00000001;
constexpr DWORD kDispositionPosixSemantics = 0x00000002;
constexpr DWORD kDispositionIgnoringReadOnly = 0x00000010;
struct DispositionFlags {
  DWORD flags;
};

// What a Windows or a file system without the deletion by flags, or
// without one of its flags, answers.
bool NoDispositionFlags(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED ||
         error == ERROR_INVALID_LEVEL || error == ERROR_ACCESS_DENIED;
}

bool SetAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // times of zero are left as they are
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic,
                                      sizeof basic) != 0;
}

// The older way: the read-only attribute cleared, then the plain deletion.
DWORD DeleteClearingReadOnly(HANDLE file) {
  FILE_BASIC_INFO basic{};
  if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic,
                                     sizeof basic) == 0)
    return ::GetLastError();
  // Only the attributes a program may set go back in.
  const DWORD settable =
      basic.FileAttributes &
      (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY |
       FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  const bool read_only = (settable & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only &&
      !SetAttributes(file, settable & ~DWORD{FILE_ATTRIBUTE_READONLY}))
    return ::GetLastError();
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  if (::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                   sizeof disposition) != 0)
    return 0;
  const DWORD error = ::GetLastError();
  // The removal has failed and says why; a copy left writable is still the
  // copy, whole.
  if (read_only) (void)SetAttributes(file, settable);
  return error;
}

// The path of the open file or directory in full, with the device's own
// name for its volume (a folder reached through a drive letter, a mapped
// drive or a mount point is named alike). Answers 0 or the error.
DWORD FinalPath(HANDLE file, std::wstring* path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(
        file, buffer.data(), static_cast<DWORD>(buffer.size()),
        FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    if (length == 0) return ::GetLastError();
    if (length < buffer.size()) {
      buffer.resize(length);
      *path = std::move(buffer);
      return 0;
    }
    buffer.resize(length);  // the size asked for, terminator included
  }
}

// Whether the open file is the name in the current directory: its full
// path is the directory's and the name, ignoring case as NTFS does.
DWORD IsNameInCurrentDirectory(HANDLE file, std::string_view name,
                               bool* itself) {
  *itself = false;
  UniqueHandle directory;
  if (DWORD error = OpenItself(CurrentDirectoryPrefix(), FILE_READ_ATTRIBUTES,
                               &directory))
    return error;
  std::wstring expected;
  if (DWORD error = FinalPath(directory.get(), &expected)) return error;
  if (expected.empty() || expected.back() != L'\\') expected += L'\\';
  expected += Utf8ToUtf16<wchar_t>(name);
  std::wstring reached;
  if (DWORD error = FinalPath(file, &reached)) return error;
  *itself =
      ::CompareStringOrdinal(
          expected.c_str(), static_cast<int>(expected.size()), reached.c_str(),
          static_cast<int>(reached.size()), TRUE) == CSTR_EQUAL;
  return 0;
}

}  // namespace

DWORD OpenItself(const std::wstring& path, DWORD access, UniqueHandle* file) {
  *file = UniqueHandle(::CreateFileW(
      path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file->valid() ? 0 : ::GetLastError();
}

DWORD LookThroughHandle(HANDLE file, std::string_view name, FileLook* look) {
  *look = FileLook{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) == 0) return ::GetLastError();
  const DWORD attributes = info.dwFileAttributes;
  DWORD tag = 0;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    FILE_ATTRIBUTE_TAG_INFO tag_info{};
    if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag_info,
                                       sizeof tag_info) == 0)
      return ::GetLastError();
    tag = tag_info.ReparseTag;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      IsReparseTagNameSurrogate(tag))
    look->kind = LookedKind::kLink;
  else if (HoldsFileData(attributes, tag))
    look->kind = LookedKind::kRegular;
  else
    look->kind = LookedKind::kOther;
  bool itself = false;
  if (DWORD error = IsNameInCurrentDirectory(file, name, &itself)) return error;
  if (!itself) look->kind = LookedKind::kOther;
  look->modified = UnixSeconds(info.ftLastWriteTime);
  look->hidden_or_system =
      (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  look->volume = info.dwVolumeSerialNumber;
  look->index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return 0;
}

DWORD DeleteThroughHandle(HANDLE file) {
  DispositionFlags disposition{};
  disposition.flags = kDispositionDelete | kDispositionPosixSemantics |
                      kDispositionIgnoringReadOnly;
  if (::SetFileInformationByHandle(file, kFileDispositionInfoEx, &disposition,
                                   sizeof disposition) != 0)
    return 0;
  const DWORD error = ::GetLastError();
  if (!NoDispositionFlags(error)) return error;
  return DeleteClearingReadOnly(file);
}

}  // namespace kepstamp::win32
