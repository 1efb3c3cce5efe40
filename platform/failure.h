// Failure numbers and the fixed failing-point codes shown in the report.
//
// Every place in the program that can end a run with a failure has its own
// point code, so a report tells a maintainer where the run stopped. The codes
// are constants: the same in every build, listed in the README.
#ifndef KEPSTAMP_PLATFORM_FAILURE_H_
#define KEPSTAMP_PLATFORM_FAILURE_H_

#include <cstdint>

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

// A failing point is printed as two groups of four hex digits, "SSSS:OOOO".
enum FailingPoint : std::uint32_t {
  kPointClock = 0x0001'0010,            // clock reading out of range
  kPointLogClock = 0x0001'0020,         // log line's clock reading
  kPointNameCheck = 0x0002'0010,        // search name not a valid name
  kPointDriveCheck = 0x0002'0020,       // drive letter in the search name
  kPointDirectorySearch = 0x0002'0030,  // current directory unreadable
  kPointCopy = 0x0003'0010,             // one or more copies failed
  kPointCatchUpCopy = 0x0003'0020,      // one or more catch-up copies failed
  kPointLogOpen = 0x0004'0010,          // activity log: find or open
  kPointLogWrite = 0x0004'0020,         // activity log: lock, read or write
  kPointLogClose = 0x0004'0030,         // activity log: flush or close
  kPointMarker = 0x0005'0010,           // run marker: create or truncate
  kPointDirectorySync = 0x0005'0020,    // flushing the directory entries
  kPointMemory = 0x0006'0010,           // memory exhausted anywhere
  kPointConsole = 0x0007'0010,          // console output could not be written
  kPointSignals = 0x0007'0020,          // the run's signals could not be set
};

struct Failure {
  int number = kNoFailure;
  std::uint32_t point = 0;

  explicit operator bool() const { return number != kNoFailure; }
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_FAILURE_H_
