// Whether a file still holds what it held at a moment, judged by its last
// modification time: the one test of the catch-up's plan, of both systems'
// copies and of the test doubles.
#ifndef KEPSTAMP_CORE_MODIFIED_BEFORE_H_
#define KEPSTAMP_CORE_MODIFIED_BEFORE_H_

#include <cstdint>

namespace kepstamp {

// True when a file last modified at `modified` was modified before
// `moment` (both in seconds since the epoch). A file modified within the
// moment's own second may hold data written after it: it is not.
constexpr bool ModifiedBefore(std::int64_t modified, std::int64_t moment) {
  return modified < moment;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_MODIFIED_BEFORE_H_
