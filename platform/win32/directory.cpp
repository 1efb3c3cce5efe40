// The directory listing, a file's modification time, the flush of
// directory entries, the looks at what a run may do in the directory,
// which open nothing for writing and change nothing, and the removal of an
// old copy, on Windows.
#include <cstdint>
#include <string>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/directory_reader.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_kinds.h"
#include "platform/win32/file_open.h"
#include "platform/win32/file_removal.h"
#include "platform/win32/file_time.h"
#include "platform/win32/handle.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include "platform/win32/windows.h"
#include "platform/win32/windows_folders.h"

// After windows.h, which it needs.
#include <aclapi.h>

namespace kepstamp {
namespace {

// What the DOS search for normal files finds: read-only and archive files
// are members; directories, hidden and system files are not, and neither
// is a link (a symbolic link or junction is never followed). A cloud or
// deduplicated file is a file like any other. The entry's reparse tag is
// in dwReserved0 when it is a reparse point.
bool IsNormalFile(const WIN32_FIND_DATAW& found) {
  return (found.dwFileAttributes &
          (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
         win32::HoldsFileData(found.dwFileAttributes, found.dwReserved0);
}

// Whether the run may read the member as a copy reads it, and the access
// rules that its copy would carry.
void LookAtReading(const std::wstring& path, FileProbe* probe) {
  win32::FileOpen in = win32::OpenFileWithData(
      path, GENERIC_READ, win32::kShareAll, OPEN_EXISTING, 0,
      win32::DataUse::kAttributesOnly);
  if (!in.file.valid()) {
    if (!in.not_a_file) probe->use_refused = win32::ErrorText(in.error);
    return;
  }
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = ::GetSecurityInfo(in.file.get(), SE_FILE_OBJECT,
                                        DACL_SECURITY_INFORMATION, nullptr,
                                        nullptr, &dacl, nullptr, &descriptor);
  if (error != ERROR_SUCCESS)
    probe->access_list_refused = win32::ErrorText(error);
  else
    (void)::LocalFree(descriptor);  // answers the memory only on failure
}

// Whether the run may open the record file with the access it opens it
// with (the log for reading and writing, the marker for writing): never a
// read-only one, which Windows refuses to open for writing whoever the
// user is.
void LookAtWriting(const std::wstring& path, DWORD access, FileProbe* probe) {
  win32::FileOpen out =
      win32::OpenFileWithData(path, access, win32::kShareAll, OPEN_EXISTING, 0,
                              win32::DataUse::kAttributesOnly);
  if (!out.file.valid()) {
    if (!out.not_a_file) probe->use_refused = win32::ErrorText(out.error);
    return;
  }
  if (out.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    probe->use_refused = win32::ErrorText(ERROR_ACCESS_DENIED);
}

}  // namespace

SystemResult HostDirectory::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  // The run's first look at the directory: a run in Windows' own folders
  // ends here, before anything is searched, copied or written.
  win32::WindowsFolder windows_folder = win32::WindowsFolder::kNone;
  if (DWORD error = win32::CurrentWindowsFolder(&windows_folder))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  if (windows_folder != win32::WindowsFolder::kNone)
    return FailedWith(kPathNotFound,
                      win32::WhyNotInWindowsFolder(windows_folder));
  win32::DirectorySearch search;
  if (DWORD error = win32::StartDirectorySearch(&search))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  // An error would silently shorten the file set.
  if (DWORD error = win32::ForEachDirectoryEntry(
          search, [&](const WIN32_FIND_DATAW& found) {
            std::string name =
                win32::Utf16ToUtf8(std::wstring_view(found.cFileName));
            if (!wanted(name)) return;
            DirectoryEntry entry;
            entry.name = std::move(name);
            entry.regular_file = IsNormalFile(found);
            entries->push_back(std::move(entry));
          }))
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  return Succeeded();
}

SystemResult HostDirectory::ReadFileStamp(const std::string& name,
                                          FileStamp* stamp) {
  win32::FileOpen file = win32::OpenFileWithData(
      win32::InCurrentDirectory(name), FILE_READ_ATTRIBUTES, win32::kShareAll,
      OPEN_EXISTING, 0, win32::DataUse::kAttributesOnly);
  if (file.not_a_file)
    return FailedWith(kPathFileAccessError, "not a regular file");
  if (!file.file.valid())
    return win32::FailedWithError(win32::FailureForOpen(file.error),
                                  file.error);
  stamp->size = (static_cast<std::uint64_t>(file.info.nFileSizeHigh) << 32) |
                file.info.nFileSizeLow;
  stamp->modified = win32::UnixSeconds(file.info.ftLastWriteTime);
  stamp->modified_nanoseconds =
      win32::NanosecondsOfSecond(file.info.ftLastWriteTime);
  return Succeeded();
}

// A copy, flushed again under its final name, and a record file flushed
// with FlushFileBuffers already have their directory entries on disk:
// Windows has no separate flush of a directory.
SystemResult HostDirectory::SyncDirectory() { return Succeeded(); }

SystemResult HostDirectory::CurrentPath(std::string* path) {
  std::wstring directory(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryW(
        static_cast<DWORD>(directory.size()), directory.data());
    if (length == 0) {
      const DWORD error = ::GetLastError();
      return win32::FailedWithError(win32::FailureForOpen(error), error);
    }
    if (length < directory.size()) {
      directory.resize(length);
      *path = win32::Utf16ToUtf8(std::wstring_view(directory));
      return Succeeded();
    }
    directory.resize(length);  // the size asked for, terminator included
  }
}

SystemResult HostDirectory::MayWriteDirectory() {
  // Opened for adding files, as creating a temporary file or a record file
  // needs; nothing is added.
  win32::UniqueHandle directory(::CreateFileW(
      win32::CurrentDirectoryPrefix().c_str(), FILE_ADD_FILE, win32::kShareAll,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory.valid()) {
    const DWORD error = ::GetLastError();
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  }
  return Succeeded();
}

std::size_t HostDirectory::LongestName() {
  if (!longest_name_) {
    // 0 when the volume does not tell.
    DWORD longest = 0;
    win32::UniqueHandle directory(
        ::CreateFileW(win32::CurrentDirectoryPrefix().c_str(),
                      FILE_READ_ATTRIBUTES, win32::kShareAll, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!directory.valid() ||
        ::GetVolumeInformationByHandleW(directory.get(), nullptr, 0, nullptr,
                                        &longest, nullptr, nullptr, 0) == 0)
      longest = 0;
    longest_name_ = static_cast<std::size_t>(longest);
  }
  return *longest_name_;
}

SystemResult HostDirectory::ProbeFile(const std::string& name, FileUse use,
                                      FileProbe* probe) {
  *probe = FileProbe{};
  // A new name is one that the listing did not find: only its length is
  // looked at, counted as Windows counts names, in UTF-16 units.
  if (use == FileUse::kCreate) {
    const std::size_t longest = LongestName();
    if (longest != 0 && win32::Utf8ToUtf16<wchar_t>(name).size() > longest)
      probe->use_refused = win32::ErrorText(ERROR_FILENAME_EXCED_RANGE);
    return Succeeded();
  }
  const std::wstring path = win32::InCurrentDirectory(name);
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Succeeded();
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  }
  // A search handle that will not close costs nothing more than its memory.
  (void)::FindClose(search);
  const DWORD attributes = found.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      IsReparseTagNameSurrogate(found.dwReserved0)) {
    probe->kind = FileKind::kLink;
    return Succeeded();
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    probe->kind = FileKind::kDirectory;
    return Succeeded();
  }
  if (!win32::HoldsFileData(attributes, found.dwReserved0)) {
    probe->kind = FileKind::kOther;
    return Succeeded();
  }
  win32::FileOpen itself = win32::OpenFileWithData(
      path, FILE_READ_ATTRIBUTES, win32::kShareAll, OPEN_EXISTING, 0,
      win32::DataUse::kAttributesOnly);
  if (itself.not_a_file) {
    probe->kind = FileKind::kOther;
    return Succeeded();
  }
  if (!itself.file.valid())
    return win32::FailedWithError(win32::FailureForOpen(itself.error),
                                  itself.error);
  probe->kind = FileKind::kRegular;
  probe->links = static_cast<std::uint64_t>(itself.info.nNumberOfLinks);
  probe->identity = {
      itself.info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(itself.info.nFileIndexHigh) << 32) |
          itself.info.nFileIndexLow};
  // Closed before the looks that open it again.
  (void)itself.file.Close();  // opened for its attributes only
  switch (use) {
    case FileUse::kRead:
      LookAtReading(path, probe);
      break;
    case FileUse::kReadWrite:
      LookAtWriting(path, GENERIC_READ | GENERIC_WRITE, probe);
      break;
    case FileUse::kWrite:
      LookAtWriting(path, GENERIC_WRITE, probe);
      break;
    // A copy replaces even a read-only target, as the DOS copy did; one
    // held open without sharing its deletion is waited for.
    case FileUse::kReplace:
    case FileUse::kCreate:
      break;
  }
  return Succeeded();
}

SystemResult HostDirectory::LookAtFile(const std::string& name,
                                       FileLook* look) {
  *look = FileLook{};
  win32::UniqueHandle file;
  if (DWORD error = win32::OpenItself(win32::InCurrentDirectory(name),
                                      FILE_READ_ATTRIBUTES, &file)) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Succeeded();
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  }
  if (DWORD error = win32::LookThroughHandle(file.get(), name, look))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  return Succeeded();
}

SystemResult HostDirectory::RemoveFile(const std::string& name,
                                       const FileLook& looked, bool* removed) {
  *removed = false;
  // One handle for the look and the deletion: what goes is the file it
  // shows, whatever another program puts under the name meanwhile.
  win32::UniqueHandle file;
  if (DWORD error = win32::OpenItself(
          win32::InCurrentDirectory(name),
          DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, &file)) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Succeeded();  // gone since: nothing to do
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  }
  FileLook now;
  if (DWORD error = win32::LookThroughHandle(file.get(), name, &now))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  if (!SameFileLooked(now, looked) ||
      (now.kind != LookedKind::kRegular && now.kind != LookedKind::kLink))
    return Succeeded();
  if (DWORD error = win32::DeleteThroughHandle(file.get()))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  // The name goes with the last handle; a close that fails leaves the
  // deletion pending all the same.
  (void)file.Close();
  *removed = true;
  return Succeeded();
}

}  // namespace kepstamp
