// The POSIX implementation of System.
#ifndef KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_
#define KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_

#include "platform/system.h"

namespace kepstamp {

// Gathers the console, clock, directory, copy and record-file calls of a run in one final class,
// used through the System interface. The constructor only stores its three arguments, so whether
// standard output was closed must be found out beforehand and passed in. Calls that can fail
// answer a SystemResult and hand values back through pointers.
class PosixSystem final : public System {
 public:
  // output_closed: standard output was closed when the run started (and is
  // on /dev/null now); every console line is then lost.
  PosixSystem(int argc, char** argv, bool output_closed = false)
      : argc_(argc), argv_(argv), output_closed_(output_closed) {}

  // With no SystemResult, neither this call nor ConsoleIsInteractive can report a failure.
  std::string CommandText() override;
  SystemResult WriteConsole(std::string_view text) override;
  bool ConsoleIsInteractive() override;
  SystemResult WaitForKey() override;
  SystemResult IgnoreInterrupts() override;
  SystemResult ReadClock(DateTime* now) override;
  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override;
  SystemResult TidyAbandonedCopies() override;
  SystemResult CopyFile(const std::string& source, const std::string& target,
                        const CopyConditions& conditions,
                        CopyStatus* status) override;
  SystemResult ModificationTime(const std::string& name,
                                std::int64_t* seconds) override;
  SystemResult StartOfLocalDay(const DateTime& date,
                               std::int64_t* seconds) override;
  SystemResult SyncDirectory() override;
  SystemResult WriteRecordLine(const std::string& name, std::string_view line,
                               std::size_t tail_window, LineOffsetRule rule,
                               RecordStage* failed_stage) override;
  SystemResult TruncateRecordFile(const std::string& name) override;

 private:
  int argc_;
  // Kept as the bare pointer, not a copy, so the argument array must outlive this object.
  char** argv_;
  // False unless the caller says otherwise.
  bool output_closed_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_
