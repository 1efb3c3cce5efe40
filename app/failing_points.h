// The fixed failing-point codes shown in the failure report, the one table
// that gives each thing that can fail its point and the words of its line on
// standard error, and the failure a step ends a run with.
//
// Every place in the program that can end a run with a failure has its own
// point code, so a report tells a maintainer where the run stopped. The codes
// are constants: the same in every build, listed in the manual page. Only
// app/ names them: the rules and the records answer failure numbers and what
// failed (core/what_failed.h), and the table turns that into the point.
#ifndef KEPSTAMP_APP_FAILING_POINTS_H_
#define KEPSTAMP_APP_FAILING_POINTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/failure_numbers.h"
#include "core/what_failed.h"

namespace kepstamp {

// A failing point is printed as two groups of four hex digits, "SSSS:OOOO".
enum FailingPoint : std::uint32_t {
  kPointNone = 0,                       // a failure of no place of its own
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
  kPointHistory = 0x0004'0040,          // activity log: read for the catch-up
  kPointMarker = 0x0005'0010,           // run marker: create or truncate
  kPointDirectorySync = 0x0005'0020,    // flushing the directory entries
  kPointMemory = 0x0006'0010,           // memory exhausted anywhere
  kPointConsole = 0x0007'0010,          // console output could not be written
  kPointSignals = 0x0007'0020,          // the run's signals could not be set
};

// One thing that can fail: its point, and the words of the line on standard
// error that says what failed, before " (TEXT at POINT)". In the words,
// {name} and {target} are the failure's file and a copy's target, {in} is
// " in" the directory, {directory} the directory itself, {because} ": " and
// the reason when there is one, {reason} the reason alone, {set name} the
// set name, {reading} the clock reading and {day} its date
// (app/failure_diagnostic.cpp fills them in).
struct FailureRow {
  Failed what;
  FailingPoint point;
  std::string_view words;
};

inline constexpr FailureRow kFailureTable[] = {
    {Failed::kUnnamed, kPointNone, "the run failed"},
    {Failed::kSignals, kPointSignals, "cannot set the run's signals{because}"},
    {Failed::kClock, kPointClock, "cannot read the clock{because}"},
    {Failed::kClockRange, kPointClock,
     "the clock reads {reading}, a date outside the years 1753 to 2078"},
    {Failed::kLocalDay, kPointClock,
     "cannot find when {day} ended in local time{because}"},
    {Failed::kLogClock, kPointLogClock,
     "cannot read the clock for the log line{because}"},
    {Failed::kLogClockRange, kPointLogClock,
     "the clock reads {reading} for the log line, a date outside the years "
     "1753 to 2078"},
    {Failed::kSetName, kPointNameCheck, "{set name} {reason}"},
    {Failed::kDriveLetter, kPointDriveCheck, "{set name} {reason}"},
    {Failed::kListing, kPointDirectorySearch,
     "cannot read {directory}{because}"},
    {Failed::kCopy, kPointCopy, "cannot copy {name} to {target}{in}{because}"},
    {Failed::kCopyRead, kPointCopy, "cannot read {name}{because}"},
    {Failed::kCopyMake, kPointCopy, "cannot make {target}{in}{because}"},
    {Failed::kCatchUpCopy, kPointCatchUpCopy,
     "cannot make the catch-up copy of {name} as {target}{in}{because}"},
    {Failed::kCatchUpRead, kPointCatchUpCopy,
     "cannot read {name} for its catch-up copy {target}{because}"},
    {Failed::kCatchUpMake, kPointCatchUpCopy,
     "cannot make the catch-up copy {target}{in}{because}"},
    {Failed::kDirectoryFlush, kPointDirectorySync,
     "cannot flush {directory} to disk{because}"},
    {Failed::kHistory, kPointHistory,
     "cannot read {name}{in} for the catch-up{because}"},
    {Failed::kLogOpen, kPointLogOpen, "cannot write {name}{in}{because}"},
    {Failed::kLogLock, kPointLogWrite, "cannot lock {name}{in}{because}"},
    {Failed::kLogWrite, kPointLogWrite,
     "cannot add the line to {name}{in}{because}"},
    {Failed::kLogFlush, kPointLogClose,
     "cannot flush {name}{in} to disk{because}"},
    {Failed::kLogClose, kPointLogClose, "cannot close {name}{in}{because}"},
    {Failed::kMarker, kPointMarker, "cannot write {name}{in}{because}"},
    {Failed::kConsole, kPointConsole,
     "a message could not be written to standard output{because}"},
    {Failed::kMemory, kPointMemory, "memory exhausted"},
};

// The row of what failed: each row stands at its enum's place.
constexpr const FailureRow& RowOf(Failed what) {
  return kFailureTable[static_cast<std::size_t>(what)];
}

constexpr bool EachRowAtItsPlace() {
  std::size_t place = 0;
  for (const FailureRow& row : kFailureTable)
    if (static_cast<std::size_t>(row.what) != place++) return false;
  return place == static_cast<std::size_t>(Failed::kMemory) + 1;
}
static_assert(EachRowAtItsPlace(), "one row for each Failed, in its order");

struct Failure {
  Failure() = default;
  // A failure of what failed, at that thing's point.
  Failure(int failure_number, Failed what_failed)
      : number(failure_number),
        point(RowOf(what_failed).point),
        what(what_failed) {}
  // A failure known by its number and point alone, as the report shows it.
  Failure(int failure_number, std::uint32_t failing_point)
      : number(failure_number), point(failing_point) {}

  int number = kNoFailure;
  std::uint32_t point = kPointNone;
  Failed what = Failed::kUnnamed;
  std::string name;    // the file it failed on; the set name
  std::string target;  // a failed copy's target
  std::string reason;  // the system's words, or the rule's; may be empty
  DateTime clock;      // the reading out of range; the day not placed

  explicit operator bool() const { return number != kNoFailure; }
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FAILING_POINTS_H_
