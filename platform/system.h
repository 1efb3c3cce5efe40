// The one interface through which the program reaches the operating system.
//
// Everything outside platform/ sees the machine only through System, so the
// rules can be tested with a fake and another system can sit beside the
// POSIX implementation. Results are plain values; errors come back as
// failure numbers, already mapped from the system's own codes.
#ifndef KEPSTAMP_PLATFORM_SYSTEM_H_
#define KEPSTAMP_PLATFORM_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/date_time.h"
#include "platform/directory_entry.h"

namespace kepstamp {

struct DirectoryListing {
  std::vector<DirectoryEntry> entries;  // in the order the directory gave
  int failure_number = 0;               // the directory could not be read
};

enum class CopyStatus {
  kCopied,
  kSameFile,  // source and target are one file: nothing to do
  kFailed,
  kTargetExists,   // a copy that may not replace found its target taken
  kSourceChanged,  // the source was modified after the time allowed
};

struct CopyConditions {
  bool replace_target = true;
  // When set, the source is copied only if it was last modified before this
  // time (seconds since the epoch), judged on the opened file.
  std::optional<std::int64_t> modified_before;
};

struct CopyOutcome {
  CopyStatus status = CopyStatus::kFailed;
  int failure_number = 0;
  std::string reason;  // why a copy was not made, for every failure
};

// Which stage of a record-file write failed, so the caller can name it.
enum class RecordStage { kNone, kOpen, kWrite, kClose };

struct RecordOutcome {
  RecordStage failed_stage = RecordStage::kNone;
  int failure_number = 0;
};

// Given the last bytes of a file (at most the window asked for) and its size,
// answers the offset at which a new line is to be written.
using LineOffsetRule = std::uint64_t (*)(std::string_view tail,
                                         std::uint64_t file_size);

class System {
 public:
  virtual ~System() = default;

  // The program's arguments joined with single blanks.
  virtual std::string CommandText() = 0;

  // Writes bytes to standard output as they are. Answers 0, or the failure
  // number of output that could not be written (a full device, a closed
  // pipe); the caller goes on either way.
  virtual int WriteConsole(std::string_view text) = 0;
  // True when both standard input and standard output are terminals.
  virtual bool ConsoleIsInteractive() = 0;
  // Waits for one key press, not echoed, discarding type-ahead.
  virtual void WaitForKey() = 0;

  // Makes the interrupt and quit keys, a closed output and a file-size limit
  // unable to stop the process until it ends: the last two then come back as
  // errors of the calls that met them. Answers 0 or a failure number.
  virtual int IgnoreInterrupts() = 0;
  [[noreturn]] virtual void Exit(int code) = 0;

  // The local date and time; a year of 0 when the clock cannot be read.
  virtual DateTime ReadClock() = 0;

  // Lists the current directory; only names the filter wants are kept and
  // classified, so unrelated entries cost nothing beyond being read.
  virtual DirectoryListing ListDirectory(
      const std::function<bool(std::string_view)>& wanted) = 0;

  // Removes what copies of earlier, interrupted runs left behind.
  virtual void TidyAbandonedCopies() = 0;
  // Copies one file of the current directory to another name beside it,
  // whole or not at all.
  virtual CopyOutcome CopyFile(const std::string& source,
                               const std::string& target,
                               const CopyConditions& conditions) = 0;
  // When a regular file (never a link) was last modified, in seconds since
  // the epoch.
  virtual std::optional<std::int64_t> ModificationTime(
      const std::string& name) = 0;
  // The first second of a local date, in seconds since the epoch.
  virtual std::int64_t StartOfLocalDay(const DateTime& date) = 0;
  // Makes the directory's entries (new names, renames) durable.
  virtual int SyncDirectory() = 0;

  // Under an exclusive lock: reads the file's last tail_window bytes, asks
  // the rule where the line goes, writes it there in one write and flushes
  // it to disk. Creates the file when absent.
  virtual RecordOutcome WriteRecordLine(const std::string& name,
                                        std::string_view line,
                                        std::size_t tail_window,
                                        LineOffsetRule rule) = 0;
  // Creates the file empty, or cuts it to zero bytes.
  virtual RecordOutcome TruncateRecordFile(const std::string& name) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_SYSTEM_H_
