// Paths of names in the current directory, in the form that reaches the
// file system unchanged.
#ifndef KEPSTAMP_PLATFORM_WIN32_PATHS_H_
#define KEPSTAMP_PLATFORM_WIN32_PATHS_H_

#include <string>
#include <string_view>

namespace kepstamp::win32 {

// The current directory with the "\\?\" prefix, ending in a backslash.
// Every name goes through it: with the prefix, no path length limit
// applies, and Windows takes the name as it is (a file called "CON" or
// "SALES." is a file, not the console, nor "SALES").
std::wstring CurrentDirectoryPrefix();

// The full path of a name (UTF-8) in the current directory.
std::wstring InCurrentDirectory(std::string_view name);

// The "\\?\" form of a path as GetCurrentDirectoryW gives it; pure.
std::wstring LongPathForm(std::wstring_view directory);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_PATHS_H_
