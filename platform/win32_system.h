// The Windows implementation of System: a thin layer over the Win32
// services of win32_services.h.
#ifndef KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_
#define KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_

#include "platform/system.h"

namespace kepstamp {

// Puts console, clock, directory, copying and record files behind the one System interface, so
// that code holding a System reference, such as the catch-up, reaches Windows through virtual
// calls; the class adds no data members, and what a call reads comes back through pointers beside
// its SystemResult.
class Win32System final : public System {
 public:
  std::string CommandText() override;
  SystemResult WriteConsole(std::string_view text) override;
  bool ConsoleIsInteractive() override;
  SystemResult WaitForKey() override;
  SystemResult IgnoreInterrupts() override;
  SystemResult ReadClock(DateTime* now) override;
  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override;
  // The catch-up calls this once before its first copy, and not at all when no copy is due.
  SystemResult TidyAbandonedCopies() override;
  SystemResult CopyFile(const std::string& source, const std::string& target,
                        const CopyConditions& conditions,
                        CopyStatus* status) override;
  SystemResult ModificationTime(const std::string& name,
                                std::int64_t* seconds) override;
  SystemResult StartOfLocalDay(const DateTime& date,
                               std::int64_t* seconds) override;
  // The catch-up calls this after its last copy if at least one was made, even when another
  // failed; its log line is written only once this has succeeded.
  SystemResult SyncDirectory() override;
  SystemResult WriteRecordLine(const std::string& name, std::string_view line,
                               std::size_t tail_window, LineOffsetRule rule,
                               RecordStage* failed_stage) override;
  SystemResult TruncateRecordFile(const std::string& name) override;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_WIN32_SYSTEM_H_
