// The record files of a copying run: the activity log and the run marker.
#ifndef KEPSTAMP_PLATFORM_RECORD_FILES_H_
#define KEPSTAMP_PLATFORM_RECORD_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/system_result.h"
#include "core/what_failed.h"

namespace kepstamp {

// Given the last bytes of a file (at most the window asked for) and its size,
// answers the offset at which a new line is to be written.
using LineOffsetRule = std::uint64_t (*)(std::string_view tail,
                                         std::uint64_t file_size);

class RecordFiles {
 public:
  virtual ~RecordFiles() = default;

  // Under an exclusive lock: reads the file's last tail_window bytes, asks
  // the rule where the line goes, writes it there in one write and flushes
  // it to disk. Creates the file when absent. On failure, *failed_step
  // names the step that failed: the log's open, lock, write, flush or
  // close.
  virtual SystemResult WriteRecordLine(const std::string& name,
                                       std::string_view line,
                                       std::size_t tail_window,
                                       LineOffsetRule rule,
                                       Failed* failed_step) = 0;
  // Creates the file empty, or cuts it to zero bytes.
  virtual SystemResult TruncateRecordFile(const std::string& name) = 0;
  // Reads the last bytes of the file, at most max_bytes, into *tail;
  // *starts_file says whether they start at its first byte. Opens only a
  // regular file of the directory, never through a link, and changes
  // nothing.
  virtual SystemResult ReadRecordTail(const std::string& name,
                                      std::size_t max_bytes, std::string* tail,
                                      bool* starts_file) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_RECORD_FILES_H_
