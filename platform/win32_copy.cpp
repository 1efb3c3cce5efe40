// The copy of one member to its target on Windows: whole under the
// target's name or not there at all, and never any harm to the source.
//
// The data goes to a temporary file beside the target, is flushed to disk,
// and is then moved over the target. The temporary name starts with "." so
// that it can never be taken for a member of any file set. The temporary
// file is held open without read or write sharing until it has its final
// name: one that can be opened exclusively belongs to no living run.
#include <memory>

#include "platform/failure_numbers.h"
#include "platform/temporary_name.h"
#include "platform/win32_errors.h"
#include "platform/win32_handle.h"
#include "platform/win32_paths.h"
#include "platform/win32_security.h"
#include "platform/win32_services.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

constexpr DWORD kBlock = DWORD{1} << 20;
constexpr int kTemporaryNameTries = 100;

SystemResult Refused(int failure_number, std::string reason) {
  return FailedWith(failure_number, std::move(reason));
}

SystemResult Failed(int failure_number, DWORD error) {
  return Refused(failure_number, ErrorText(error));
}

bool IsPlainFile(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileType(file) == FILE_TYPE_DISK &&
         (info.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
           FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a,
              const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Not for secrecy: CREATE_NEW makes the name unique; this only makes a
// clash with a concurrent run unlikely.
std::wstring TemporaryName(int attempt) {
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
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
  return Utf8ToUtf16<wchar_t>(name);
}

// Removes a temporary file through its own handle, which is then closed.
void Discard(UniqueHandle& file) {
  FILE_BASIC_INFO plain{};
  plain.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // a read-only one cannot go
  ::SetFileInformationByHandle(file.get(), FileBasicInfo, &plain, sizeof plain);
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove,
                               sizeof remove);
  file.Close();
}

// Writes all of a buffer. Answers 0 or the error.
DWORD WriteAll(HANDLE file, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (::WriteFile(file, data, size, &written, nullptr) == 0)
      return ::GetLastError();
    if (written == 0) return ERROR_DISK_FULL;
    data += written;
    size -= written;
  }
  return 0;
}

// Copies as many bytes as the source had when it was opened, or fewer if it
// shrank, so that a member written to meanwhile still gives a copy of one
// consistent length. Answers 0 or the error.
DWORD CopyData(HANDLE in, HANDLE out, std::uint64_t size) {
  if (size == 0) return 0;
  const DWORD block = size < kBlock ? static_cast<DWORD>(size) : kBlock;
  std::unique_ptr<char[]> buffer(new char[block]);
  while (size > 0) {
    const DWORD want = size < block ? static_cast<DWORD>(size) : block;
    DWORD got = 0;
    if (::ReadFile(in, buffer.get(), want, &got, nullptr) == 0)
      return ::GetLastError();
    if (got == 0) return 0;  // the file shrank
    if (DWORD error = WriteAll(out, buffer.get(), got)) return error;
    size -= got;
  }
  return 0;
}

// The member's last-write time and read-only attribute, as the DOS copy
// keeps the file's date. Answers 0 or the error.
DWORD CarryTimeAndAttributes(HANDLE out,
                             const BY_HANDLE_FILE_INFORMATION& source) {
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime.LowPart = source.ftLastWriteTime.dwLowDateTime;
  basic.LastWriteTime.HighPart =
      static_cast<LONG>(source.ftLastWriteTime.dwHighDateTime);
  basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE |
                         (source.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  if (::SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic) ==
      0)
    return ::GetLastError();
  return 0;
}

struct TargetState {
  bool exists = false;
  bool read_only = false;
  BY_HANDLE_FILE_INFORMATION info{};
};

TargetState LookAtTarget(const std::wstring& path) {
  TargetState state;
  UniqueHandle target(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr));
  if (!target.valid() ||
      ::GetFileInformationByHandle(target.get(), &state.info) == 0)
    return state;  // the move will meet whatever is there
  state.exists = true;
  state.read_only = (state.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
                    !(state.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  return state;
}

UniqueHandle CreateTemporaryFile(const std::wstring& directory,
                                 std::wstring* path, DWORD* error) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    *path = directory + TemporaryName(attempt);
    // Deletion shared only: the move below renames it while it is open.
    UniqueHandle file(::CreateFileW(
        path->c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC,
        FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
        nullptr));
    if (file.valid()) return file;
    *error = ::GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) break;
  }
  return UniqueHandle();
}

}  // namespace

SystemResult CopyMember(const std::string& source, const std::string& target,
                        const CopyConditions& conditions, CopyStatus* status) {
  const std::wstring directory = CurrentDirectoryPrefix();
  const std::wstring source_path = directory + Utf8ToUtf16<wchar_t>(source);
  const std::wstring target_path = directory + Utf8ToUtf16<wchar_t>(target);

  // Shared for reading, writing and deletion: an accounting program may
  // have the member open. A link is opened as itself, never followed.
  UniqueHandle in(::CreateFileW(
      source_path.c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
      nullptr));
  if (!in.valid()) {
    DWORD error = ::GetLastError();
    return Failed(FailureForOpen(error), error);
  }
  BY_HANDLE_FILE_INFORMATION source_info{};
  if (::GetFileInformationByHandle(in.get(), &source_info) == 0) {
    DWORD error = ::GetLastError();
    return Failed(FailureForWrite(error), error);
  }
  const DWORD named = ::GetFileAttributesW(source_path.c_str());
  if (!IsPlainFile(in.get(), source_info) ||
      (named != INVALID_FILE_ATTRIBUTES &&
       (named & FILE_ATTRIBUTE_REPARSE_POINT)))
    return Refused(kPathFileAccessError, "not a regular file");
  if (conditions.modified_before && !(UnixSeconds(source_info.ftLastWriteTime) <
                                      *conditions.modified_before)) {
    *status = CopyStatus::kSourceChanged;
    return Refused(kPathFileAccessError, "changed after the period end");
  }
  const std::uint64_t size = (std::uint64_t{source_info.nFileSizeHigh} << 32) |
                             source_info.nFileSizeLow;

  const TargetState existing = LookAtTarget(target_path);
  if (existing.exists && SameFile(existing.info, source_info)) {
    // The member itself under its own name. Another name for the same file
    // (a hard link) is replaced by a real copy like any other target.
    if (SameNameIgnoringCase(source, target)) {
      *status = CopyStatus::kSameFile;
      return Succeeded();
    }
  }
  if (existing.exists && existing.read_only && conditions.replace_target)
    return Refused(kPathFileAccessError, "the target is read-only");

  DWORD error = 0;
  std::wstring temporary_path;
  UniqueHandle out = CreateTemporaryFile(directory, &temporary_path, &error);
  if (!out.valid()) return Failed(FailureForOpen(error), error);

  error = CopyData(in.get(), out.get(), size);
  // The attribute first: where a file system keeps the read-only attribute
  // in the access rules themselves (wine), the copy then already has the
  // member's rules.
  if (error == 0) error = CarryTimeAndAttributes(out.get(), source_info);
  if (error == 0) error = CarryAccessRules(in.get(), out.get());
  // Done with the member: a target that is another name of the same file
  // (a hard link) cannot be replaced while the file is open.
  in.Close();
  if (error == 0 && ::FlushFileBuffers(out.get()) == 0)
    error = ::GetLastError();
  if (error == 0) {
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (conditions.replace_target) flags |= MOVEFILE_REPLACE_EXISTING;
    if (::MoveFileExW(temporary_path.c_str(), target_path.c_str(), flags) ==
        0) {
      error = ::GetLastError();
      if (!conditions.replace_target &&
          (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        Discard(out);
        *status = CopyStatus::kTargetExists;
        return Refused(kPathFileAccessError, "a file of that name exists");
      }
    }
  }
  if (error == kRulesNotKept) {
    Discard(out);
    return Refused(kPathFileAccessError,
                   "its access rules cannot be given to the copy");
  }
  if (error != 0) {
    Discard(out);
    return Failed(FailureForWrite(error), error);
  }
  if (!out.Close()) {
    error = ::GetLastError();
    return Failed(FailureForWrite(error), error);
  }
  *status = CopyStatus::kCopied;
  return Succeeded();
}

SystemResult LastWriteSeconds(const std::string& name, std::int64_t* seconds) {
  UniqueHandle file(
      ::CreateFileW(InCurrentDirectory(name).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0) {
    DWORD error = ::GetLastError();
    return Failed(FailureForOpen(error), error);
  }
  if (!IsPlainFile(file.get(), info))
    return Refused(kPathFileAccessError, "not a regular file");
  *seconds = UnixSeconds(info.ftLastWriteTime);
  return Succeeded();
}

SystemResult RemoveAbandonedTemporaryFiles() {
  const std::wstring directory = CurrentDirectoryPrefix();
  return ForEachEntryOfCurrentDirectory([&](const WIN32_FIND_DATAW& found) {
    if (!IsTemporaryName(Utf16ToUtf8(std::wstring_view(found.cFileName))) ||
        (found.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
      return;
    // Not shared at all: this fails while any run still holds the file.
    UniqueHandle file(
        ::CreateFileW((directory + found.cFileName).c_str(),
                      DELETE | READ_CONTROL | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || ::GetFileInformationByHandle(file.get(), &info) == 0 ||
        !IsPlainFile(file.get(), info) || !OwnedByThisUser(file.get()))
      return;
    Discard(file);
  });
}

}  // namespace kepstamp::win32
