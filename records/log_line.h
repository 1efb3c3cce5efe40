// The line a copying run adds to its activity log: one write, under the
// log's lock, where the end-of-file rule puts it, flushed before the log is
// closed, and taken back when it cannot be written whole. The one sequence
// of every system, made of the record files' primitives.
#ifndef KEPSTAMP_RECORDS_LOG_LINE_H_
#define KEPSTAMP_RECORDS_LOG_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_files.h"
#include "records/record_result.h"

namespace kepstamp {

// Every byte the log has or will have: the range a writer locks exclusively
// and a reader of its history shares, so that a reader never reads a line
// half written, nor two runs write at one end.
inline constexpr ByteRange kLogLockRange{0, kEveryByteOn};

// The open file's size into *size, and its last bytes, at most window of
// them, into *tail.
SystemResult ReadLastBytes(RecordFile& file, std::size_t window,
                           std::uint64_t* size, std::string* tail);

// Adds the line to the log of that name, creating the log when absent.
// Answers what failed: the log's open (or a log that cannot take the line
// where it goes), lock, read or write, flush, or close. *was_empty, when
// given, says whether the log held nothing before the line: one the open
// may just have made, whose directory entry is then to be made durable.
RecordResult AddLogLine(RecordFiles& records, const std::string& name,
                        std::string_view line, bool* was_empty = nullptr);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_LOG_LINE_H_
