// The activity log line and the run marker that record a copying run.
#ifndef KEPSTAMP_RECORDS_ACTIVITY_LOG_H_
#define KEPSTAMP_RECORDS_ACTIVITY_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/directory_entry.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/record_files.h"
#include "records/record_result.h"

namespace kepstamp {

inline constexpr std::string_view kLogName = "Kepstamp.log";
inline constexpr std::string_view kMarkerName = "Kepstamp.run";

// The DOS end-of-file mark (Ctrl-Z) that a log from DOS may end with.
inline constexpr char kEndOfFileMark = 26;
// How far back from its end a log is searched for an end-of-file mark.
inline constexpr std::size_t kEndMarkWindow = 128;

// The words between the parts of a log line, which the log's history reads
// back.
inline constexpr std::string_view kLogCopiedTo = " was Copied to ";
inline constexpr std::string_view kLogOn = " on ";
inline constexpr std::string_view kLogAt = " at ";

// "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM"; the log ends it
// with CR LF.
std::string FormatLogLine(const std::string& search_name,
                          const std::string& target_base, const DateTime& now);

// Where a new line goes in a log of file_size bytes whose last bytes are
// tail: over the first Ctrl-Z among them, else after the last byte.
std::uint64_t LogLineOffset(std::string_view tail, std::uint64_t file_size);

// True for a name that is the log's or the marker's, in any case.
bool IsRecordFileName(std::string_view name);

// The names the two record files have in a directory. A record file
// brought over from a DOS disk may be spelt in any case and is still the
// same file; one spelt exactly as the program creates it is preferred.
struct RecordNames {
  std::string log{kLogName};
  std::string marker{kMarkerName};
  bool log_exists = false;
  bool marker_exists = false;
};

// The record names among these entries (which may hold others too).
RecordNames FindRecordNamesIn(const std::vector<DirectoryEntry>& entries);

// Adds the line of a copying run under that target base to the log of
// these names, at the time the clock reads now, and flushes the directory
// when that may have made the log (names then have it). Answers the failure and
// what failed.
RecordResult WriteLogLine(Clock& clock, Directory& directory,
                          RecordFiles& records, RecordNames& names,
                          const std::string& search_name,
                          const std::string& target_base);

// Creates the marker empty, or empties it, and flushes the directory, which
// that may have made it in (names then have it): once a run, after its
// last line.
RecordResult RecreateMarker(Directory& directory, RecordFiles& records,
                            RecordNames& names);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_ACTIVITY_LOG_H_
