// Opening a file of the current directory as itself.
#include "platform/win32/file_open.h"

#include "platform/win32/file_kinds.h"

namespace kepstamp::win32 {
namespace {

FileOpen NotAFile() {
  FileOpen open;
  open.not_a_file = true;
  return open;
}

FileOpen OpenFailed(DWORD error) {
  FileOpen open;
  open.error = error != 0 ? error : ERROR_GEN_FAILURE;
  return open;
}

// What the directory says of the name. Asked as well as the open file: not
// every file system that shows a link as a reparse point also says so of
// the opened handle (some versions of wine). A name that cannot be looked
// up is left to the open to judge.
bool NameMayHoldFileData(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return true;
  // A search handle that will not close costs nothing more than its memory.
  (void)::FindClose(search);
  return HoldsFileData(found.dwFileAttributes, found.dwReserved0);
}

}  // namespace

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a,
              const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

FileOpen OpenFileWithData(const std::wstring& path, DWORD access, DWORD share,
                          DWORD disposition, DWORD flags, DataUse use) {
  if (!NameMayHoldFileData(path)) return NotAFile();
  // As itself first: a link is opened as the link, never followed.
  UniqueHandle itself(
      ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                    flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!itself.valid()) return OpenFailed(::GetLastError());
  FILE_ATTRIBUTE_TAG_INFO kind{};
  if (::GetFileInformationByHandleEx(itself.get(), FileAttributeTagInfo, &kind,
                                     sizeof kind) == 0)
    return OpenFailed(::GetLastError());
  if (::GetFileType(itself.get()) != FILE_TYPE_DISK ||
      !HoldsFileData(kind.FileAttributes, kind.ReparseTag))
    return NotAFile();
  FileOpen open;
  if (::GetFileInformationByHandle(itself.get(), &open.info) == 0)
    return OpenFailed(::GetLastError());
  if (!(kind.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      use == DataUse::kAttributesOnly) {
    open.file = std::move(itself);
    return open;
  }
  // A file that a filter serves: opened again, the usual way, while the
  // first handle is still open; it must be the very same file, not one that
  // the name was turned into meanwhile.
  UniqueHandle served(::CreateFileW(path.c_str(), access, share, nullptr,
                                    OPEN_EXISTING, flags, nullptr));
  if (!served.valid()) return OpenFailed(::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(served.get(), &info) == 0)
    return OpenFailed(::GetLastError());
  if (!SameFile(info, open.info) ||
      ::GetFileType(served.get()) != FILE_TYPE_DISK)
    return NotAFile();
  open.info = info;
  open.file = std::move(served);
  return open;
}

}  // namespace kepstamp::win32
