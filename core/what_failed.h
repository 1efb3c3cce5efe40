// What a failed run failed at, as the step that met the failure names it.
// The records name their own parts (the log's open, lock, write, flush and
// close, the marker, the clock for the line), so that app/ gives each its
// failing point and its words from one table (app/failing_points.h).
#ifndef KEPSTAMP_CORE_WHAT_FAILED_H_
#define KEPSTAMP_CORE_WHAT_FAILED_H_

namespace kepstamp {

// In the order of the table that gives each its point and words.
enum class Failed {
  kUnnamed,         // nothing more is known than the number and the point
  kSignals,         // setting the run's signals
  kClock,           // reading the clock for the names and the decision
  kClockRange,      // that reading is outside the supported years
  kLocalDay,        // placing the end of a day in local time
  kLogClock,        // reading the clock for the log line
  kLogClockRange,   // that reading is outside the supported years
  kSetName,         // the set name is no valid name
  kDriveLetter,     // the set name has a drive letter
  kListing,         // reading the current directory
  kCopy,            // the first failed copy, as a whole
  kCopyRead,        // reading its member
  kCopyMake,        // making it in the directory
  kCatchUpCopy,     // the first failed catch-up copy, as a whole
  kCatchUpRead,     // reading its member
  kCatchUpMake,     // making it in the directory
  kDirectoryFlush,  // making the directory's entries durable
  kHistory,         // reading the log for the set's history
  kLogOpen,         // opening or creating the log, or finding it unfit
  kLogLock,         // locking the log
  kLogWrite,        // reading the log's end, or writing the line
  kLogFlush,        // flushing the line to disk
  kLogClose,        // closing the log
  kMarker,          // creating or emptying the run marker
  kConsole,         // a console line that could not be written
  kMemory,          // memory exhausted, or the runtime's other error paths
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_WHAT_FAILED_H_
