// Maps Windows error codes to the program's failure numbers.
#include "platform/win32/errors.h"

#include "core/failure_numbers.h"
#include "platform/win32/text.h"

namespace kepstamp::win32 {
namespace {

// The codes that mean the same whatever the operation was.
int CommonFailure(DWORD error) {
  // The default answer, kNoFailure, only means that the table has no entry for the code.
  // FailureForOpen and FailureForWrite each put their own fallback in its place, so it never
  // leaves this file.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_ACCESS_DENIED:
      return kPathFileAccessError;
    case ERROR_INVALID_DRIVE:
      return kDeviceUnavailable;
    // A file held or locked by another program lands here, apart from ERROR_ACCESS_DENIED, which
    // gives kPathFileAccessError.
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kPermissionDenied;
    case ERROR_NOT_READY:
      return kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
      return kDiskMediaError;
    case ERROR_WRITE_FAULT:
      return kDeviceFault;
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      return kDeviceIoError;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
      return kBadFileName;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kOutOfMemory;
    default:
      return kNoFailure;
  }
}

}  // namespace

// Even code 0 gives a failure. ERROR_INVALID_PARAMETER, which is not in the table, gives
// kPathFileAccessError here and kDeviceIoError from FailureForWrite.
int FailureForOpen(DWORD error) {
  int common = CommonFailure(error);
  return common != kNoFailure ? common : kPathFileAccessError;
}

int FailureForWrite(DWORD error) {
  int common = CommonFailure(error);
  return common != kNoFailure ? common : kDeviceIoError;
}

std::string ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own block in message, hence the cast.
  // IGNORE_INSERTS is needed because no arguments are passed for placeholders such as %1.
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length > 0 && message != nullptr)
    text = Utf16ToUtf8(std::wstring_view(message, length));
  // LocalFree answers the block when it could not free it: nothing more
  // can be done with it than leave it.
  if (message != nullptr) (void)::LocalFree(message);
  // Trimmed before inner breaks become spaces: "Access is denied.\r\n" ends as "Access is denied".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Tested after the trimming, so it covers both a failed lookup and a message with nothing left.
  if (text.empty()) text = "system error " + std::to_string(error);
  return text;
}

SystemResult FailedWithError(int failure_number, DWORD error) {
  return FailedWith(failure_number, ErrorText(error));
}

}  // namespace kepstamp::win32
