// The directory listing, a file's modification time and the flush of
// directory entries, on Windows.
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32_directory_reader.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_kinds.h"
#include "platform/win32_file_open.h"
#include "platform/win32_file_time.h"
#include "platform/win32_paths.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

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

}  // namespace

SystemResult HostDirectory::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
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

SystemResult HostDirectory::ModificationTime(const std::string& name,
                                             std::int64_t* seconds) {
  win32::FileOpen file = win32::OpenFileWithData(
      win32::InCurrentDirectory(name), FILE_READ_ATTRIBUTES, win32::kShareAll,
      OPEN_EXISTING, 0, win32::DataUse::kAttributesOnly);
  if (file.not_a_file)
    return FailedWith(kPathFileAccessError, "not a regular file");
  if (!file.file.valid())
    return win32::FailedWithError(win32::FailureForOpen(file.error),
                                  file.error);
  *seconds = win32::UnixSeconds(file.info.ftLastWriteTime);
  return Succeeded();
}

// A copy, flushed again under its final name, and a record file flushed
// with FlushFileBuffers already have their directory entries on disk:
// Windows has no separate flush of a directory.
SystemResult HostDirectory::SyncDirectory() { return Succeeded(); }

}  // namespace kepstamp
