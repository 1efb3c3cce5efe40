// The form of the names of the temporary files copies are made in, the
// same on every system: a run tidies away only files of exactly this form,
// so a user's own ".kepstamp-config" or ".kepstamp-notes" is never removed.
// The leading "." keeps them out of every file set: a member's name starts
// with a search name, which is never empty.
#ifndef KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_
#define KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_

#include <cstddef>
#include <string_view>

namespace kepstamp {

inline constexpr std::string_view kTemporaryPrefix = ".kepstamp-";
inline constexpr std::size_t kTemporaryRandomPart = 6;  // mkstemp's XXXXXX
inline constexpr std::string_view kTemporarySuffix = ".tmp";

// True for ".kepstamp-", six ASCII letters or digits, ".tmp", and nothing
// else: the names CreateTemporaryFile makes, on any system.
bool IsTemporaryName(std::string_view name);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_
