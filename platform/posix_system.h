// The POSIX implementation of System.
#ifndef KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_
#define KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_

#include "platform/system.h"

namespace kepstamp {

class PosixSystem final : public System {
 public:
  PosixSystem(int argc, char** argv) : argc_(argc), argv_(argv) {}

  std::string CommandText() override;
  int WriteConsole(std::string_view text) override;
  bool ConsoleIsInteractive() override;
  void WaitForKey() override;
  int IgnoreInterrupts() override;
  [[noreturn]] void Exit(int code) override;
  DateTime ReadClock() override;
  DirectoryListing ListDirectory(
      const std::function<bool(std::string_view)>& wanted) override;
  void TidyAbandonedCopies() override;
  CopyOutcome CopyFile(const std::string& source, const std::string& target,
                       const CopyConditions& conditions) override;
  std::optional<std::int64_t> ModificationTime(
      const std::string& name) override;
  std::int64_t StartOfLocalDay(const DateTime& date) override;
  int SyncDirectory() override;
  RecordOutcome WriteRecordLine(const std::string& name, std::string_view line,
                                std::size_t tail_window,
                                LineOffsetRule rule) override;
  RecordOutcome TruncateRecordFile(const std::string& name) override;

 private:
  int argc_;
  char** argv_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_SYSTEM_H_
