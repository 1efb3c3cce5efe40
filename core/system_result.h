// What every System call that can fail answers: nothing on success, else the
// failure number and the system's own words for it.
//
// It must be read: a call whose result is dropped does not compile in a
// build with warnings as errors, and a caller that may go on regardless says
// so with a (void) cast and a comment.
#ifndef KEPSTAMP_CORE_SYSTEM_RESULT_H_
#define KEPSTAMP_CORE_SYSTEM_RESULT_H_

#include <string>
#include <utility>

#include "core/failure_numbers.h"

namespace kepstamp {

struct [[nodiscard]] SystemResult {
  int failure = kNoFailure;
  std::string reason;  // the system's words, e.g. "No space left on device"

  bool ok() const { return failure == kNoFailure; }
};

inline SystemResult Succeeded() { return SystemResult{}; }

inline SystemResult FailedWith(int failure, std::string reason = {}) {
  return SystemResult{failure, std::move(reason)};
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_SYSTEM_RESULT_H_
