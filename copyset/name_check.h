// The check that a search name is a valid DOS base name, made before the
// directory is searched, and what is wrong with a name that is not.
#ifndef KEPSTAMP_COPYSET_NAME_CHECK_H_
#define KEPSTAMP_COPYSET_NAME_CHECK_H_

#include <string>
#include <string_view>

#include "core/failure_numbers.h"

namespace kepstamp {

enum class NameFault {
  kNone,
  kEmpty,        // nothing before the options, or after a drive letter
  kTooLong,      // more than eight characters
  kForbidden,    // a character DOS names do not allow, or * ? \ .
  kDriveLetter,  // a drive prefix: there are no drive letters here
};

struct NameCheck {
  NameFault fault = NameFault::kNone;
  char character = 0;  // with kForbidden: the first such character
};

// The first fault of the name, in this order: empty, longer than eight
// characters, a forbidden character (DOS's, and wildcards or a path
// separator, which have no place in a file-set name), a drive prefix.
NameCheck CheckName(std::string_view search_name);

// The failure number of the check: kBadFileName for every fault but a
// drive prefix, which is kDeviceUnavailable; kNoFailure for a valid name.
int NameCheckFailure(const NameCheck& check);

// What is wrong with the name, in words that follow it: "is longer than
// eight characters". Empty for a valid name.
std::string NameFaultWords(const NameCheck& check);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_NAME_CHECK_H_
