// What the diagnostics need of Windows: lines on standard error, the
// current directory's path, and the looks at what a run may do in it,
// which open nothing for writing and change nothing.
#include <cstdint>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_kinds.h"
#include "platform/win32_file_open.h"
#include "platform/win32_handle.h"
#include "platform/win32_paths.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

// After windows.h, which it needs.
#include <aclapi.h>

namespace kepstamp {
namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The pieces of the text are made in a buffer on the stack: writing takes
// no memory, so even the line of exhausted memory can be shown.
constexpr std::size_t kPieceRoom = 512;

bool WriteAllToFile(HANDLE handle, std::string_view text) {
  char piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = win32::NextBytePiece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteFile(handle, piece + done, static_cast<DWORD>(filled - done),
                      &written, nullptr) == 0 ||
          written == 0)
        return false;
      done += written;
    }
  }
  return true;
}

// A console shows characters, whatever its code page.
bool WriteAllToConsole(HANDLE handle, std::string_view text) {
  wchar_t piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = win32::NextUtf16Piece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteConsoleW(handle, piece + done,
                          static_cast<DWORD>(filled - done), &written,
                          nullptr) == 0 ||
          written == 0)
        return false;
      done += written;
    }
  }
  return true;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// The system's words for the error of an open that failed.
std::string Refusal(DWORD error) { return win32::ErrorText(error); }

// Whether the run may read the member as a copy reads it, and the access
// rules that its copy would carry.
void LookAtReading(const std::wstring& path, FileProbe* probe) {
  win32::FileOpen in =
      win32::OpenFileWithData(path, GENERIC_READ, kShareAll, OPEN_EXISTING, 0,
                              win32::DataUse::kAttributesOnly);
  if (!in.file.valid()) {
    if (!in.not_a_file) probe->use_refused = Refusal(in.error);
    return;
  }
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = ::GetSecurityInfo(in.file.get(), SE_FILE_OBJECT,
                                        DACL_SECURITY_INFORMATION, nullptr,
                                        nullptr, &dacl, nullptr, &descriptor);
  if (error != ERROR_SUCCESS)
    probe->access_list_refused = Refusal(error);
  else
    ::LocalFree(descriptor);
}

// Whether the run may write the record file as it writes it: never a
// read-only one, which Windows refuses to open for writing whoever the
// user is.
void LookAtWriting(const std::wstring& path, FileProbe* probe) {
  win32::FileOpen out = win32::OpenFileWithData(
      path, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, 0,
      win32::DataUse::kAttributesOnly);
  if (!out.file.valid()) {
    if (!out.not_a_file) probe->use_refused = Refusal(out.error);
    return;
  }
  if (out.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    probe->use_refused = Refusal(ERROR_ACCESS_DENIED);
}

}  // namespace

std::string HostConsole::ConsoleFailureReason() {
  // The words of a failed console write are not kept on Windows yet: the
  // line on standard error then gives the failure's text alone.
  return {};
}

SystemResult HostConsole::WriteDiagnostic(std::string_view text) {
  HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE)
    return FailedWith(kDeviceIoError);
  const bool written = IsConsole(error) ? WriteAllToConsole(error, text)
                                        : WriteAllToFile(error, text);
  if (written) return Succeeded();
  // No reason text: a failing write must take no memory.
  return FailedWith(win32::FailureForWrite(::GetLastError()));
}

SystemResult HostDirectory::CurrentPath(std::string* path) {
  std::wstring directory(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()),
                                          directory.data());
    if (length == 0) {
      const DWORD error = ::GetLastError();
      return FailedWith(win32::FailureForOpen(error), win32::ErrorText(error));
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
      win32::CurrentDirectoryPrefix().c_str(), FILE_ADD_FILE, kShareAll,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory.valid()) {
    const DWORD error = ::GetLastError();
    return FailedWith(win32::FailureForOpen(error), win32::ErrorText(error));
  }
  return Succeeded();
}

SystemResult HostDirectory::ProbeFile(const std::string& name, FileUse use,
                                      FileProbe* probe) {
  *probe = FileProbe{};
  const std::wstring path = win32::InCurrentDirectory(name);
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Succeeded();
    return FailedWith(win32::FailureForOpen(error), win32::ErrorText(error));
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
      path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, 0,
      win32::DataUse::kAttributesOnly);
  if (itself.not_a_file) {
    probe->kind = FileKind::kOther;
    return Succeeded();
  }
  if (!itself.file.valid())
    return FailedWith(win32::FailureForOpen(itself.error),
                      win32::ErrorText(itself.error));
  probe->kind = FileKind::kRegular;
  probe->links = static_cast<std::uint64_t>(itself.info.nNumberOfLinks);
  // Closed before the looks that open it again, which need no sharing of
  // attributes with it.
  (void)itself.file.Close();  // opened for its attributes only
  if (use == FileUse::kRead) LookAtReading(path, probe);
  if (use == FileUse::kWrite) LookAtWriting(path, probe);
  return Succeeded();
}

}  // namespace kepstamp
