// How NTFS folds the case of a name's character: by the system's own
// upper-case table, one UTF-16 unit for one, as CompareStringOrdinal does
// when it ignores case. Names compare by it on Windows (core/dos_name.h).
#ifndef KEPSTAMP_PLATFORM_WIN32_UPPER_CASE_H_
#define KEPSTAMP_PLATFORM_WIN32_UPPER_CASE_H_

#include <cstdint>

namespace kepstamp::win32 {

// The character's upper-case form by the file system's rules; a character
// beyond the Basic Multilingual Plane, whose two UTF-16 units the table
// leaves as they are, is its own.
std::uint32_t FileSystemUpperCase(std::uint32_t character);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_UPPER_CASE_H_
