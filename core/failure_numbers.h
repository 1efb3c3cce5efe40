// The failure numbers a run can end with, each with its message in the
// failure report. The system's own error codes are mapped to these in
// platform/, so that the rest of the program knows no other.
#ifndef KEPSTAMP_CORE_FAILURE_NUMBERS_H_
#define KEPSTAMP_CORE_FAILURE_NUMBERS_H_

namespace kepstamp {

enum FailureNumber : int {
  kNoFailure = 0,
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kDeviceFault = 25,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_FAILURE_NUMBERS_H_
