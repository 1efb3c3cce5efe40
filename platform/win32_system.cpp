// Win32System: each method hands over to one Win32 service.
#include "platform/win32_system.h"

#include "platform/failure.h"
#include "platform/win32_services.h"

namespace kepstamp {

std::string Win32System::CommandText() { return win32::CommandLineText(); }

void Win32System::WriteConsole(std::string_view text) {
  win32::WriteStandardOutput(text);
}

bool Win32System::ConsoleIsInteractive() {
  return win32::StandardStreamsAreConsole();
}

void Win32System::WaitForKey() { win32::WaitForKeyPress(); }

void Win32System::IgnoreInterrupts() { win32::SwallowControlKeys(); }

void Win32System::Exit(int code) { win32::ExitProcessWith(code); }

DateTime Win32System::ReadClock() { return win32::LocalNow(); }

DirectoryListing Win32System::ListDirectory(
    const std::function<bool(std::string_view)>& wanted) {
  return win32::ListCurrentDirectory(wanted);
}

void Win32System::TidyAbandonedCopies() {
  win32::RemoveAbandonedTemporaryFiles();
}

CopyOutcome Win32System::CopyFile(const std::string& source,
                                  const std::string& target,
                                  const CopyConditions& conditions) {
  return win32::CopyMember(source, target, conditions);
}

std::optional<std::int64_t> Win32System::ModificationTime(
    const std::string& name) {
  return win32::LastWriteSeconds(name);
}

std::int64_t Win32System::StartOfLocalDay(const DateTime& date) {
  return win32::LocalMidnightSeconds(date);
}

// A rename made with MOVEFILE_WRITE_THROUGH, and a record file flushed with
// FlushFileBuffers, already have their directory entries on disk: Windows
// has no separate flush of a directory.
int Win32System::SyncDirectory() { return kNoFailure; }

RecordOutcome Win32System::WriteRecordLine(const std::string& name,
                                           std::string_view line,
                                           std::size_t tail_window,
                                           LineOffsetRule rule) {
  return win32::WriteLockedLine(name, line, tail_window, rule);
}

RecordOutcome Win32System::TruncateRecordFile(const std::string& name) {
  return win32::CreateOrTruncate(name);
}

}  // namespace kepstamp
