// Maps Windows error codes (GetLastError) to the program's failure numbers,
// and gives the system's own words for one.
//
// Below the host classes' methods every helper answers 0 or such a code
// (DWORD); each method maps the code it met to a failure number, once, with
// the FailureFor* below and FailedWithError.
#ifndef KEPSTAMP_PLATFORM_WIN32_ERRORS_H_
#define KEPSTAMP_PLATFORM_WIN32_ERRORS_H_

#include <string>

#include "core/system_result.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// For a failed open or create: an unknown code is an access error.
int FailureForOpen(DWORD error);
// For a failed read, write, flush, lock or rename: an unknown code is an
// I/O error.
int FailureForWrite(DWORD error);

// The system's message for the code, on one line without a final stop.
std::string ErrorText(DWORD error);

// A failure with the system's words for the code.
SystemResult FailedWithError(int failure_number, DWORD error);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_ERRORS_H_
