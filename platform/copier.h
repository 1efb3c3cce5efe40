// The copy of one file of the current directory to another name beside it.
#ifndef KEPSTAMP_PLATFORM_COPIER_H_
#define KEPSTAMP_PLATFORM_COPIER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/modified_before.h"
#include "core/system_result.h"

namespace kepstamp {

// What one copy came to. Only kFailed carries the system's failure; the
// others are outcomes that the copy loop words and weighs itself.
enum class CopyOutcome {
  kCopied,         // the copy is under the target's name
  kSameFile,       // the source is the target, under its own name
  kTargetExists,   // a copy that may not replace found its target taken
  kModifiedAfter,  // the source was not modified before the time allowed
  // The source changed while it was copied (its size or times moved, or
  // its data ended before the size it had at open): the copy was thrown
  // away, and a fresh try may succeed.
  kChangedWhileCopied,
  kNotRegularFile,  // the name is not a regular file now
  kFailed,          // the system failed: the failure says how
};

// The part of a copy that failed, so that the failure's line can tell a
// member that may not be read from a directory where the copy may not be
// made.
enum class CopyStep {
  kWhole,       // the copy as a whole: the system cannot tell which part
  kReadMember,  // opening or reading the member
  // Making the copy in the directory: its temporary file, the data written
  // to it, its attributes, its flush and its name.
  kMakeCopy,
};

struct [[nodiscard]] CopyAnswer {
  CopyOutcome outcome = CopyOutcome::kCopied;
  SystemResult failure;  // with kFailed: the failure number and the words
  CopyStep step = CopyStep::kWhole;  // with kFailed: the part that failed
};

inline CopyAnswer CopyCameTo(CopyOutcome outcome) {
  return CopyAnswer{outcome, {}, CopyStep::kWhole};
}

inline CopyAnswer CopyFailed(SystemResult failure, CopyStep step) {
  return CopyAnswer{CopyOutcome::kFailed, std::move(failure), step};
}

struct CopyConditions {
  bool replace_target = true;
  // When set, the source is copied only if it was last modified before this
  // time (seconds since the epoch), judged on the opened file.
  std::optional<std::int64_t> modified_before;

  // Whether a source last modified at this time may be copied.
  bool AllowModified(std::int64_t modified) const {
    return !modified_before || ModifiedBefore(modified, *modified_before);
  }
};

class Copier {
 public:
  virtual ~Copier() = default;

  // Removes what copies of earlier, interrupted runs left behind. Fails when
  // the directory could not be searched for them.
  virtual SystemResult TidyAbandonedCopies() = 0;
  // Copies one file of the current directory to another name beside it,
  // whole or not at all, and only as the file was at one moment. Answers
  // kTargetExists only for a copy that may not replace, kModifiedAfter only
  // for one bound to a time.
  virtual CopyAnswer CopyFile(const std::string& source,
                              const std::string& target,
                              const CopyConditions& conditions) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_COPIER_H_
