// The temporary files that copies are made in, and the tidy-up of those
// that interrupted runs left behind, on Windows.
#include "platform/win32/temporary_files.h"

#include <cstdint>

#include "platform/temporary_name.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_kinds.h"
#include "platform/win32/file_open.h"
#include "platform/win32/security.h"
#include "platform/win32/text.h"

namespace kepstamp::win32 {
namespace {

constexpr int kTemporaryNameTries = 100;

// Not for secrecy: CREATE_NEW makes the name unique; this only makes a
// clash with a concurrent run unlikely.
std::string TemporaryName(int attempt) {
  LARGE_INTEGER counter{};
  // Cannot fail on Windows XP and later.
  (void)::QueryPerformanceCounter(&counter);
  std::uint64_t state =
      static_cast<std::uint64_t>(counter.QuadPart) ^
      (std::uint64_t{::GetCurrentProcessId()} << 32) ^
      (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15u);
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporaryRandomPart; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    name += kDigits[state % 36];
  }
  name += kTemporarySuffix;
  return name;
}

// Deletes a file through its own handle, which is then closed. Answers 0
// or the error.
DWORD DeleteThrough(UniqueHandle& file) {
  FILE_BASIC_INFO plain{};  // times of zero are left as they are
  plain.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // a read-only one cannot go
  // Should this fail, the deletion below fails too and says why.
  (void)::SetFileInformationByHandle(file.get(), FileBasicInfo, &plain,
                                     sizeof plain);
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  DWORD error = 0;
  if (::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove,
                                   sizeof remove) == 0)
    error = ::GetLastError();
  // The file goes when its last handle is closed.
  if (!file.Close() && error == 0) error = ::GetLastError();
  return error;
}

}  // namespace

DWORD CreateTemporaryFile(const std::wstring& directory, bool encrypted,
                          TemporaryFile* temporary) {
  const DWORD attributes =
      encrypted ? FILE_ATTRIBUTE_ENCRYPTED : FILE_ATTRIBUTE_NORMAL;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary->name = TemporaryName(attempt);
    temporary->path = directory + Utf8ToUtf16<wchar_t>(temporary->name);
    // Deletion shared only: the rename gives it its final name while it is
    // open.
    temporary->file = UniqueHandle(::CreateFileW(
        temporary->path.c_str(),
        GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE | READ_CONTROL |
            WRITE_DAC,
        FILE_SHARE_DELETE, nullptr, CREATE_NEW, attributes, nullptr));
    if (temporary->file.valid()) break;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return error;
  }
  if (!temporary->file.valid()) return error;
  if (!encrypted) return 0;
  // Never a plain copy of an encrypted member: a file system that cannot
  // encrypt may create the file plain without a word.
  BY_HANDLE_FILE_INFORMATION made{};
  if (::GetFileInformationByHandle(temporary->file.get(), &made) == 0)
    error = ::GetLastError();
  else if (!(made.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED))
    error = kNotEncrypted;
  else
    return 0;
  // Empty: a file that will not go is left for a later run to tidy.
  (void)DeleteThrough(temporary->file);
  return error;
}

SystemResult RemoveTemporary(TemporaryFile* temporary, SystemResult result) {
  if (!temporary->file.valid()) return result;
  if (DWORD error = DeleteThrough(temporary->file)) {
    result.reason += "; ";
    result.reason += temporary->name;
    result.reason += " not removed: ";
    result.reason += ErrorText(error);
  }
  return result;
}

DWORD RemoveAbandonedTemporaryFiles(DirectorySearch& search) {
  return ForEachDirectoryEntry(search, [&](const WIN32_FIND_DATAW& found) {
    if (!IsTemporaryName(Utf16ToUtf8(std::wstring_view(found.cFileName))) ||
        !HoldsFileData(found.dwFileAttributes, found.dwReserved0))
      return;
    // Not shared at all: this fails while any run still holds the file. A
    // cloud file is removed as itself, without fetching its data.
    FileOpen open = OpenFileWithData(
        search.directory + found.cFileName,
        DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
        OPEN_EXISTING, 0, DataUse::kAttributesOnly);
    if (!open.file.valid() || !OwnedByThisUser(open.file.get())) return;
    // Tidying is a courtesy: a file that will not go is left for later.
    (void)DeleteThrough(open.file);
  });
}

}  // namespace kepstamp::win32
