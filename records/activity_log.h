// The activity log line and the run marker that record a copying run.
#ifndef KEPSTAMP_RECORDS_ACTIVITY_LOG_H_
#define KEPSTAMP_RECORDS_ACTIVITY_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/failure_numbers.h"
#include "core/record_step.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/record_files.h"

namespace kepstamp {

inline constexpr std::string_view kLogName = "Kepstamp.log";
inline constexpr std::string_view kMarkerName = "Kepstamp.run";

// How far back from its end a log is searched for an end-of-file mark.
inline constexpr std::size_t kEndMarkWindow = 128;

// "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM"; the log ends it
// with CR LF.
std::string FormatLogLine(const std::string& search_name,
                          const std::string& target_base, const DateTime& now);

// Where a new line goes in a log of file_size bytes whose last bytes are
// tail: over the first Ctrl-Z among them, else after the last byte.
std::uint64_t LogLineOffset(std::string_view tail, std::uint64_t file_size);

struct RecordResult {
  int failure = kNoFailure;
  RecordStep step = RecordStep::kNone;

  explicit operator bool() const { return failure != kNoFailure; }
};

// Adds the line for this run to the log and then empties the marker; a log
// that cannot be written leaves the marker alone. Answers the first failure
// and the step it came from.
RecordResult WriteActivityLog(Clock& clock, Directory& directory,
                              RecordFiles& records,
                              const std::string& search_name,
                              const std::string& target_base);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_ACTIVITY_LOG_H_
