// Maps the system's error codes to the program's failure numbers.
#include "platform/posix/errno_failures.h"

#include <cerrno>
#include <cstring>

#include "core/failure_numbers.h"

namespace kepstamp {
namespace {

// The codes that mean the same whatever the operation was.
int CommonFailure(int error) {
  switch (error) {
    case EACCES:
    case EISDIR:
    case ELOOP:
    case EPERM:  // an immutable or append-only file, a sticky directory
      return kPathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EAGAIN:
    case ENOLCK:
    case EDEADLK:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file-size limit of the run, or of the file system
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case ENOMEM:
      return kOutOfMemory;
    case ENAMETOOLONG:
      return kBadFileName;
    default:
      return kNoFailure;
  }
}

}  // namespace

SystemResult FailedWithErrno(int failure_number, int error) {
  return FailedWith(failure_number, std::strerror(error));
}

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

int FailureForListing(int error) {
  // A current directory that was removed reads as ENOENT.
  if (error == ENOENT || error == ENOTDIR) return kPathNotFound;
  return FailureForWrite(error);
}

int FailureForAttributes(int error) {
  int common = CommonFailure(error);
  return common != kNoFailure ? common : kPathFileAccessError;
}

}  // namespace kepstamp
