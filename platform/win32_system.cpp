// Win32System: each method hands over to one Win32 service.
#include "platform/win32_system.h"

#include "platform/win32_services.h"

namespace kepstamp {

std::string Win32System::CommandText() { return win32::CommandLineText(); }

SystemResult Win32System::WriteConsole(std::string_view text) {
  return win32::WriteStandardOutput(text);
}

bool Win32System::ConsoleIsInteractive() {
  return win32::StandardStreamsAreConsole();
}

SystemResult Win32System::WaitForKey() { return win32::WaitForKeyPress(); }

SystemResult Win32System::IgnoreInterrupts() {
  return win32::SwallowControlKeys();
}

// GetLocalTime cannot fail.
SystemResult Win32System::ReadClock(DateTime* now) {
  *now = win32::LocalNow();
  return Succeeded();
}

SystemResult Win32System::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  return win32::ListCurrentDirectory(wanted, entries);
}

SystemResult Win32System::TidyAbandonedCopies() {
  return win32::RemoveAbandonedTemporaryFiles();
}

SystemResult Win32System::CopyFile(const std::string& source,
                                   const std::string& target,
                                   const CopyConditions& conditions,
                                   CopyStatus* status) {
  return win32::CopyMember(source, target, conditions, status);
}

SystemResult Win32System::ModificationTime(const std::string& name,
                                           std::int64_t* seconds) {
  return win32::LastWriteSeconds(name, seconds);
}

SystemResult Win32System::StartOfLocalDay(const DateTime& date,
                                          std::int64_t* seconds) {
  return win32::LocalMidnightSeconds(date, seconds);
}

// A copy, flushed again under its final name, and a record file flushed
// with FlushFileBuffers already have their directory entries on disk:
// Windows has no separate flush of a directory.
SystemResult Win32System::SyncDirectory() { return Succeeded(); }

SystemResult Win32System::WriteRecordLine(const std::string& name,
                                          std::string_view line,
                                          std::size_t tail_window,
                                          LineOffsetRule rule,
                                          RecordStage* failed_stage) {
  return win32::WriteLockedLine(name, line, tail_window, rule, failed_stage);
}

SystemResult Win32System::TruncateRecordFile(const std::string& name) {
  return win32::CreateOrTruncate(name);
}

}  // namespace kepstamp
