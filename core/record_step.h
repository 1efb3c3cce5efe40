// Where recording a copying run failed, so that the failure report can say
// it: one step of the activity log's line or of the run marker. The system's
// WriteRecordLine answers the log's own steps, WriteActivityLog the others,
// and app/ gives each its failing point.
#ifndef KEPSTAMP_CORE_RECORD_STEP_H_
#define KEPSTAMP_CORE_RECORD_STEP_H_

namespace kepstamp {

enum class RecordStep {
  kNone,
  kClock,          // reading the clock for the line
  kClockRange,     // that reading is outside the supported years
  kFindNames,      // listing the directory for the record files' names
  kLogOpen,        // opening or creating the log, or finding it unfit
  kLogLock,        // locking the log
  kLogWrite,       // reading the log's end, or writing the line
  kLogFlush,       // flushing the line to disk
  kLogClose,       // closing the log
  kMarker,         // creating or emptying the run marker
  kDirectorySync,  // making a new record file's entry durable
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_RECORD_STEP_H_
