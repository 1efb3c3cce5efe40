// The copy of one file of the current directory to another name beside it,
// in two steps: the copy is made under a name of its own, then flushed and
// given the target's name, so that the copies of one period can all be made
// before any is flushed.
#ifndef KEPSTAMP_PLATFORM_COPIER_H_
#define KEPSTAMP_PLATFORM_COPIER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/modified_before.h"
#include "core/system_result.h"

namespace kepstamp {

// What one copy came to. Only kFailed carries the system's failure; the
// others are outcomes that the copy loop words and weighs itself.
enum class CopyOutcome {
  kCopied,  // the copy is under the target's name
  // The copy is made and waits, under a name of its own, to be flushed and
  // named (PendingCopy); only PrepareCopy and PendingCopy::Flush answer it.
  kPending,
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

// A copy made and not yet under the target's name. It holds an open file
// until it is flushed; one given up before it has its name is thrown away,
// and the target is as it was. The copies of a batch are all flushed before
// any takes its name: a file system that commits its journal for a flush
// then commits once for them all, where a rename between two flushes would
// make each flush commit again.
class PendingCopy {
 public:
  virtual ~PendingCopy() = default;
  // The bytes of data it holds, which the disk has yet to take.
  virtual std::uint64_t Bytes() const = 0;
  // Flushes the copy to disk and closes it. Answers kPending, when it waits
  // to be named, or kFailed, when it is thrown away.
  virtual CopyAnswer Flush() = 0;
  // Gives the flushed copy the target's name. Answers kCopied,
  // kTargetExists (only for a copy that may not replace), or kFailed, when
  // the copy is thrown away and the target is as it was.
  virtual CopyAnswer Finish() = 0;
};

class Copier {
 public:
  virtual ~Copier() = default;

  // Removes what copies of earlier, interrupted runs left behind. Fails when
  // the directory could not be searched for them.
  virtual SystemResult TidyAbandonedCopies() = 0;
  // How many pending copies the run can hold at once without running out of
  // open files: at least one.
  virtual std::size_t PendingCopiesAtOnce() = 0;
  // Makes the copy of one file of the current directory, for another name
  // beside it, from the file as it was at one moment. Answers kPending with
  // the copy in *pending, to be finished; or the copy's outcome when it is
  // decided at once (a system may also make the whole copy here and answer
  // kCopied). Answers kTargetExists only for a copy that may not replace,
  // kModifiedAfter only for one bound to a time.
  virtual CopyAnswer PrepareCopy(const std::string& source,
                                 const std::string& target,
                                 const CopyConditions& conditions,
                                 std::unique_ptr<PendingCopy>* pending) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_COPIER_H_
