// The fixed failing-point codes shown in the failure report, and the
// failure a step ends a run with: its number and point, and what failed,
// on which file and why, for the line on standard error that follows the
// report.
//
// Every place in the program that can end a run with a failure has its own
// point code, so a report tells a maintainer where the run stopped. The codes
// are constants: the same in every build, listed in the manual page. Only the
// steps of app/ name them: the rules and the system answer failure numbers
// and which of their parts failed, and the steps pick the point.
#ifndef KEPSTAMP_APP_FAILING_POINTS_H_
#define KEPSTAMP_APP_FAILING_POINTS_H_

#include <cstdint>
#include <string>

#include "core/date_time.h"
#include "core/failure_numbers.h"

namespace kepstamp {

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

// What failed, each with the words of its own line on standard error.
enum class Failed {
  kUnnamed,          // nothing more is known than the number and the point
  kSignals,          // setting the run's signals
  kClock,            // reading the clock for the names and the decision
  kClockRange,       // that reading (clock) is outside the supported years
  kLocalDay,         // placing the end of a day (clock) in local time
  kLogClock,         // reading the clock for the log line
  kLogClockRange,    // that reading (clock) is outside the supported years
  kSetName,          // the set name (name) is no valid name (reason)
  kDriveLetter,      // the set name (name) has a drive letter
  kListing,          // reading the current directory
  kCopy,             // the first failed copy: name to target
  kCatchUpCopy,      // the first failed catch-up copy: name to target
  kDirectoryFlush,   // making the directory's entries durable
  kFindRecordFiles,  // reading the directory for the record files
  kLogOpen,          // opening or creating the log (name)
  kLogLock,          // locking it
  kLogWrite,         // reading its end or writing the line
  kLogFlush,         // flushing the line to disk
  kLogClose,         // closing it
  kMarker,           // creating or emptying the run marker (name)
  kConsole,          // a console line that could not be written
  kMemory,           // memory exhausted, or the runtime's other error paths
};

struct Failure {
  Failure() = default;
  Failure(int failure_number, std::uint32_t failing_point,
          Failed what_failed = Failed::kUnnamed)
      : number(failure_number), point(failing_point), what(what_failed) {}

  int number = kNoFailure;
  std::uint32_t point = 0;
  Failed what = Failed::kUnnamed;
  std::string name;    // the file it failed on; the set name
  std::string target;  // a failed copy's target
  std::string reason;  // the system's words, or the rule's; may be empty
  DateTime clock;      // the reading out of range; the day not placed

  explicit operator bool() const { return number != kNoFailure; }
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FAILING_POINTS_H_
