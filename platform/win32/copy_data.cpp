// The data of a copy on Windows.
#include "platform/win32/copy_data.h"

#include <memory>

#include "platform/win32/file_kinds.h"
#include "platform/win32/file_open.h"
#include "platform/win32/handle.h"

namespace kepstamp::win32 {
namespace {

constexpr DWORD kBlock = DWORD{1} << 20;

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

// What FindFirstStreamW answers on a file with no named streams, and on a
// file system that keeps none (FAT, some network shares, wine).
bool NoStreams(DWORD error) {
  return error == ERROR_HANDLE_EOF || error == ERROR_INVALID_PARAMETER ||
         error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

// Copies one named stream (":NAME:$DATA") of the member into the copy.
DWORD CopyStream(const std::wstring& source_path,
                 const BY_HANDLE_FILE_INFORMATION& source,
                 const std::wstring& copy_path, std::wstring_view stream,
                 bool* changed) {
  // Read the usual way, as the member's own data: the name is the one the
  // member was opened under, and it must still lead to the member.
  UniqueHandle in(::CreateFileW((source_path + std::wstring(stream)).c_str(),
                                GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in.valid()) {
    const DWORD error = ::GetLastError();
    // A stream removed since the search is a member that changed.
    if (error == ERROR_FILE_NOT_FOUND) *changed = true;
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (::GetFileInformationByHandle(in.get(), &info) == 0 ||
      ::GetFileSizeEx(in.get(), &size) == 0)
    return ::GetLastError();
  if (!SameFile(info, source)) {
    *changed = true;
    return 0;
  }
  // Shared for deletion like the copy's own data, which is open so.
  UniqueHandle out(::CreateFileW((copy_path + std::wstring(stream)).c_str(),
                                 GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) return ::GetLastError();
  bool ended_early = false;
  // A stream's failure is the copy's as a whole (CopyNamedStreams).
  CopyStep failed = CopyStep::kWhole;
  if (DWORD error = CopyData(in.get(), out.get(),
                             static_cast<std::uint64_t>(size.QuadPart),
                             &ended_early, &failed))
    return error;
  if (ended_early) *changed = true;
  if (!out.Close()) return ::GetLastError();
  return 0;
}

}  // namespace

DWORD ReadFileState(HANDLE file, FileState* state) {
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic,
                                     sizeof basic) == 0 ||
      ::GetFileInformationByHandleEx(file, FileStandardInfo, &standard,
                                     sizeof standard) == 0)
    return ::GetLastError();
  state->size = standard.EndOfFile.QuadPart;
  state->last_write_time = basic.LastWriteTime.QuadPart;
  state->change_time = basic.ChangeTime.QuadPart;
  return 0;
}

DWORD CopyData(HANDLE in, HANDLE out, std::uint64_t size, bool* ended_early,
               CopyStep* failed) {
  if (size == 0) return 0;
  const DWORD block = size < kBlock ? static_cast<DWORD>(size) : kBlock;
  std::unique_ptr<char[]> buffer(new char[block]);
  while (size > 0) {
    const DWORD want = size < block ? static_cast<DWORD>(size) : block;
    DWORD got = 0;
    if (::ReadFile(in, buffer.get(), want, &got, nullptr) == 0) {
      *failed = CopyStep::kReadMember;
      return ::GetLastError();
    }
    if (got == 0) {
      *ended_early = true;
      return 0;
    }
    if (DWORD error = WriteAll(out, buffer.get(), got)) {
      *failed = CopyStep::kMakeCopy;
      return error;
    }
    size -= got;
  }
  return 0;
}

DWORD CopyNamedStreams(const std::wstring& source_path,
                       const BY_HANDLE_FILE_INFORMATION& source,
                       const std::wstring& copy_path, bool* changed) {
  WIN32_FIND_STREAM_DATA found{};
  HANDLE raw = ::FindFirstStreamW(source_path.c_str(), FindStreamInfoStandard,
                                  &found, 0);
  if (raw == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return NoStreams(error) ? 0 : error;
  }
  UniqueFindHandle search(raw);
  do {
    const std::wstring_view stream(found.cStreamName);
    if (!IsNamedDataStream(stream)) continue;
    if (DWORD error =
            CopyStream(source_path, source, copy_path, stream, changed))
      return error;
    if (*changed) return 0;
  } while (::FindNextStreamW(search.get(), &found) != 0);
  const DWORD error = ::GetLastError();
  return error == ERROR_HANDLE_EOF ? 0 : error;
}

}  // namespace kepstamp::win32
