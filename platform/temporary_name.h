// The names of the temporary files that copies are made in.
#ifndef KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_
#define KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_

#include <string>

namespace kepstamp {

// A template for mkstemp. The leading "." keeps it out of every file set: a
// member's name must start with a non-empty search name.
inline std::string TemporaryNameTemplate() { return ".kepstamp-XXXXXX"; }

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_TEMPORARY_NAME_H_
