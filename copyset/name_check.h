// The check that a search name is a valid DOS base name, made before the
// directory is searched.
#ifndef KEPSTAMP_COPYSET_NAME_CHECK_H_
#define KEPSTAMP_COPYSET_NAME_CHECK_H_

#include <string_view>

#include "core/failure_numbers.h"

namespace kepstamp {

// kBadFileName for an empty name, one longer than eight characters, or one
// holding a character DOS names do not allow (and wildcards or a path
// separator, which have no place in a file-set name); kDeviceUnavailable
// for a drive prefix, since there are no drive letters here; kNoFailure for
// a valid name.
int CheckSearchName(std::string_view search_name);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_NAME_CHECK_H_
