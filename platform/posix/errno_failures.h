// Maps the system's error codes to the program's failure numbers.
#ifndef KEPSTAMP_PLATFORM_POSIX_ERRNO_FAILURES_H_
#define KEPSTAMP_PLATFORM_POSIX_ERRNO_FAILURES_H_

#include "core/system_result.h"

namespace kepstamp {

// A failure with the system's words for errno `error`.
SystemResult FailedWithErrno(int failure_number, int error);

// An error from opening or creating a file or the directory.
int FailureForOpen(int error);
// An error from opening a file that must already exist: a missing file is
// "File not found", not a missing directory.
int FailureForExistingOpen(int error);
// An error from reading, writing, flushing or closing.
int FailureForWrite(int error);
// An error from reading the current directory's entries.
int FailureForListing(int error);
// An error from giving a file its owner, permissions, access list or times:
// what the file system cannot carry is an access error.
int FailureForAttributes(int error);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_ERRNO_FAILURES_H_
