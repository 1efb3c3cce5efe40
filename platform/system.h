// The one interface through which the program reaches the operating system.
//
// Everything outside platform/ sees the machine only through System, so the
// rules can be tested with a fake and another system can sit beside the
// POSIX implementation. Every call that can fail answers a SystemResult
// (the failure number, already mapped from the system's own code, and the
// system's words) and hands its values back through out-parameters, which
// are set only on success unless the call says otherwise. The calls that
// cannot fail answer plain values.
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
#include "platform/system_result.h"

namespace kepstamp {

enum class CopyStatus {
  kCopied,
  kSameFile,       // source and target are one file: nothing to do
  kTargetExists,   // a copy that may not replace found its target taken
  kSourceChanged,  // the source was modified after the time allowed
  // The source changed while it was copied (its size or times moved, or
  // its data ended before the size it had at open): the copy was thrown
  // away, and a fresh try may succeed.
  kChangedWhileCopied,
};

struct CopyConditions {
  bool replace_target = true;
  // When set, the source is copied only if it was last modified before this
  // time (seconds since the epoch), judged on the opened file.
  std::optional<std::int64_t> modified_before;
};

// Which stage of a record-file write failed, so the caller can name it.
enum class RecordStage { kNone, kOpen, kWrite, kClose };

// Given the last bytes of a file (at most the window asked for) and its size,
// answers the offset at which a new line is to be written.
using LineOffsetRule = std::uint64_t (*)(std::string_view tail,
                                         std::uint64_t file_size);

class System {
 public:
  virtual ~System() = default;

  // The program's arguments joined with single blanks.
  virtual std::string CommandText() = 0;

  // Writes bytes to standard output as they are. Fails for output that
  // could not be written (a full device, a closed pipe); the caller goes on
  // either way. Takes no memory, even to fail: it reports exhausted memory.
  virtual SystemResult WriteConsole(std::string_view text) = 0;
  // True when both standard input and standard output are terminals.
  virtual bool ConsoleIsInteractive() = 0;
  // Waits for one key press, not echoed, discarding type-ahead. Fails when
  // the terminal cannot be set up or read: the wait was then shorter.
  virtual SystemResult WaitForKey() = 0;

  // Makes the interrupt and quit keys, a closed output and a file-size limit
  // unable to stop the process until it ends: the last two then come back as
  // errors of the calls that met them.
  virtual SystemResult IgnoreInterrupts() = 0;

  // The local date and time. A clock that cannot be read, or read as a
  // local time, is an Illegal function call.
  virtual SystemResult ReadClock(DateTime* now) = 0;

  // Lists the current directory into *entries, in the order the directory
  // gives; only names the filter wants are kept and classified, so unrelated
  // entries cost nothing beyond being read. A listing that fails part way
  // leaves *entries incomplete: it is not to be used.
  virtual SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) = 0;

  // Removes what copies of earlier, interrupted runs left behind. Fails when
  // the directory could not be searched for them.
  virtual SystemResult TidyAbandonedCopies() = 0;
  // Copies one file of the current directory to another name beside it,
  // whole or not at all, and only as the file was at one moment. On success
  // *status is kCopied or kSameFile; a copy that the conditions forbid fails
  // (Path/File access error, with a reason) with *status kTargetExists or
  // kSourceChanged; a source that changed while it was copied fails the
  // same way with *status kChangedWhileCopied; any other failure leaves
  // *status as it was.
  virtual SystemResult CopyFile(const std::string& source,
                                const std::string& target,
                                const CopyConditions& conditions,
                                CopyStatus* status) = 0;
  // When a regular file (never a link) was last modified, in seconds since
  // the epoch. Anything else under the name is a Path/File access error.
  virtual SystemResult ModificationTime(const std::string& name,
                                        std::int64_t* seconds) = 0;
  // The first second of a local date, in seconds since the epoch; a date
  // the time zone cannot place is an Illegal function call.
  virtual SystemResult StartOfLocalDay(const DateTime& date,
                                       std::int64_t* seconds) = 0;
  // Makes the directory's entries (new names, renames) durable.
  virtual SystemResult SyncDirectory() = 0;

  // Under an exclusive lock: reads the file's last tail_window bytes, asks
  // the rule where the line goes, writes it there in one write and flushes
  // it to disk. Creates the file when absent. On failure, *failed_stage
  // names the stage that failed.
  virtual SystemResult WriteRecordLine(const std::string& name,
                                       std::string_view line,
                                       std::size_t tail_window,
                                       LineOffsetRule rule,
                                       RecordStage* failed_stage) = 0;
  // Creates the file empty, or cuts it to zero bytes.
  virtual SystemResult TruncateRecordFile(const std::string& name) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_SYSTEM_H_
