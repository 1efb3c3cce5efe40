// Maps the system's error codes to the program's failure numbers.
#include "platform/errno_failures.h"

#include <cerrno>

#include "platform/failure.h"

namespace kepstamp {
namespace {

// The codes that mean the same whatever the operation was.
int CommonFailure(int error) {
  switch (error) {
    case EACCES:
    case EISDIR:
    case ELOOP:
      return kPathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EAGAIN:
    case ENOLCK:
    case EDEADLK:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kNoFailure;
  }
}

}  // namespace

int FailureForOpen(int error) {
  if (error == ENOENT || error == ENOTDIR) return kPathNotFound;
  int common = CommonFailure(error);
  return common != kNoFailure ? common : kPathFileAccessError;
}

int FailureForExistingOpen(int error) {
  if (error == ENOENT) return kFileNotFound;
  return FailureForOpen(error);
}

int FailureForWrite(int error) {
  int common = CommonFailure(error);
  return common != kNoFailure ? common : kDeviceIoError;
}

}  // namespace kepstamp
