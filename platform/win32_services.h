// The Win32 services behind the host classes on Windows (win32_system.cpp
// hands each method over to one of them), as plain functions: each file
// win32_NAME.cpp provides one group. They take and answer plain values,
// names in UTF-8, and never throw.
#ifndef KEPSTAMP_PLATFORM_WIN32_SERVICES_H_
#define KEPSTAMP_PLATFORM_WIN32_SERVICES_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/directory_entry.h"
#include "core/system_result.h"
#include "platform/copier.h"
#include "platform/record_files.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {

// win32_console.cpp: command line, console, control keys.
std::string CommandLineText();
// Fails when the text could not be written whole; takes no memory, even to
// fail.
SystemResult WriteStandardOutput(std::string_view text);
bool StandardStreamsAreConsole();
SystemResult WaitForKeyPress();
SystemResult SwallowControlKeys();

// win32_clock.cpp: the local clock and file times.
DateTime LocalNow();
SystemResult LocalMidnightSeconds(const DateTime& date, std::int64_t* seconds);
std::int64_t UnixSeconds(const FILETIME& time);

// win32_directory.cpp: the listing of the current directory.
// Calls visit for each entry but "." and "..", in the order Windows gives;
// fails when the search could not start or ended early.
SystemResult ForEachEntryOfCurrentDirectory(
    const std::function<void(const WIN32_FIND_DATAW&)>& visit);
SystemResult ListCurrentDirectory(
    const std::function<bool(std::string_view)>& wanted,
    std::vector<DirectoryEntry>* entries);

// win32_copy.cpp: copies and file times.
SystemResult CopyMember(const std::string& source, const std::string& target,
                        const CopyConditions& conditions, CopyStatus* status);
SystemResult LastWriteSeconds(const std::string& name, std::int64_t* seconds);

// win32_temporary_files.cpp: the tidying of abandoned temporary files.
SystemResult RemoveAbandonedTemporaryFiles();

// win32_records.cpp: the record files.
SystemResult WriteLockedLine(const std::string& name, std::string_view line,
                             std::size_t tail_window, LineOffsetRule rule,
                             RecordStep* failed_step);
SystemResult CreateOrTruncate(const std::string& name);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_SERVICES_H_
