// The host classes on Windows: each method hands over to one Win32 service
// of win32_services.h.
#include "platform/host_system.h"
#include "platform/win32_services.h"

namespace kepstamp {

std::string HostProcess::CommandText() { return win32::CommandLineText(); }

SystemResult HostProcess::IgnoreInterrupts() {
  return win32::SwallowControlKeys();
}

SystemResult HostConsole::WriteConsole(std::string_view text) {
  return win32::WriteStandardOutput(text);
}

bool HostConsole::ConsoleIsInteractive() {
  return win32::StandardStreamsAreConsole();
}

SystemResult HostConsole::WaitForKey() { return win32::WaitForKeyPress(); }

// GetLocalTime cannot fail.
SystemResult HostClock::ReadClock(DateTime* now) {
  *now = win32::LocalNow();
  return Succeeded();
}

SystemResult HostClock::StartOfLocalDay(const DateTime& date,
                                        std::int64_t* seconds) {
  return win32::LocalMidnightSeconds(date, seconds);
}

SystemResult HostDirectory::ListDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries) {
  return win32::ListCurrentDirectory(wanted, entries);
}

SystemResult HostDirectory::ModificationTime(const std::string& name,
                                             std::int64_t* seconds) {
  return win32::LastWriteSeconds(name, seconds);
}

// A copy, flushed again under its final name, and a record file flushed
// with FlushFileBuffers already have their directory entries on disk:
// Windows has no separate flush of a directory.
SystemResult HostDirectory::SyncDirectory() { return Succeeded(); }

SystemResult HostCopier::TidyAbandonedCopies() {
  return win32::RemoveAbandonedTemporaryFiles();
}

SystemResult HostCopier::CopyFile(const std::string& source,
                                  const std::string& target,
                                  const CopyConditions& conditions,
                                  CopyStatus* status) {
  return win32::CopyMember(source, target, conditions, status);
}

SystemResult HostRecordFiles::WriteRecordLine(const std::string& name,
                                              std::string_view line,
                                              std::size_t tail_window,
                                              LineOffsetRule rule,
                                              RecordStep* failed_step) {
  return win32::WriteLockedLine(name, line, tail_window, rule, failed_step);
}

SystemResult HostRecordFiles::TruncateRecordFile(const std::string& name) {
  return win32::CreateOrTruncate(name);
}

}  // namespace kepstamp
