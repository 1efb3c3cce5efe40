// The Windows implementation of System: a thin layer over the Win32
// services of win32_services.h.
#ifndef KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_
#define KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_

#include "platform/system.h"

namespace kepstamp {

class Win32System final : public System {
 public:
  std::string CommandText() override;
  void WriteConsole(std::string_view text) override;
  bool ConsoleIsInteractive() override;
  void WaitForKey() override;
  void IgnoreInterrupts() override;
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
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_
