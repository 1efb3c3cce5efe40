// The Win32 services behind Win32System, as plain functions: each file
// win32_NAME.cpp provides one group. They take and answer plain values,
// names in UTF-8, and never throw.
#ifndef KEPSTAMP_PLATFORM_WIN32_SERVICES_H_
#define KEPSTAMP_PLATFORM_WIN32_SERVICES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/date_time.h"
#include "platform/system.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {

// win32_console.cpp: command line, console, control keys, exit.
std::string CommandLineText();
// Answers false when the text could not be written whole.
bool WriteStandardOutput(std::string_view text);
bool StandardStreamsAreConsole();
void WaitForKeyPress();
void SwallowControlKeys();
[[noreturn]] void ExitProcessWith(int code);

// win32_clock.cpp: the local clock and file times.
DateTime LocalNow();
std::int64_t LocalMidnightSeconds(const DateTime& date);
std::int64_t UnixSeconds(const FILETIME& time);

// win32_directory.cpp: the listing of the current directory.
DirectoryListing ListCurrentDirectory(
    const std::function<bool(std::string_view)>& wanted);

// win32_copy.cpp: copies, their temporary files, file times.
CopyOutcome CopyMember(const std::string& source, const std::string& target,
                       const CopyConditions& conditions);
void RemoveAbandonedTemporaryFiles();
std::optional<std::int64_t> LastWriteSeconds(const std::string& name);

// win32_records.cpp: the record files.
RecordOutcome WriteLockedLine(const std::string& name, std::string_view line,
                              std::size_t tail_window, LineOffsetRule rule);
RecordOutcome CreateOrTruncate(const std::string& name);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_SERVICES_H_
