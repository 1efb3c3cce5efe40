// The copy of one file of the current directory to another name beside it.
#ifndef KEPSTAMP_PLATFORM_COPIER_H_
#define KEPSTAMP_PLATFORM_COPIER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "core/system_result.h"

namespace kepstamp {

enum class CopyStatus {
  kCopied,
  kSameFile,       // source and target are one file: nothing to do
  kTargetExists,   // a copy that may not replace found its target taken
  kSourceChanged,  // the source was modified after the time allowed
  // The source changed while it was copied (its size or times moved, or
  // its data ended before the size it had at open): the copy was thrown
  // away, and a fresh try may succeed.
  kChangedWhileCopied,
};

struct CopyConditions {
  bool replace_target = true;
  // When set, the source is copied only if it was last modified before this
  // time (seconds since the epoch), judged on the opened file.
  std::optional<std::int64_t> modified_before;
};

class Copier {
 public:
  virtual ~Copier() = default;

  // Removes what copies of earlier, interrupted runs left behind. Fails when
  // the directory could not be searched for them.
  virtual SystemResult TidyAbandonedCopies() = 0;
  // Copies one file of the current directory to another name beside it,
  // whole or not at all, and only as the file was at one moment. On success
  // *status is kCopied or kSameFile; a copy that the conditions forbid fails
  // (Path/File access error, with a reason) with *status kTargetExists or
  // kSourceChanged; a source that changed while it was copied fails the
  // same way with *status kChangedWhileCopied; any other failure leaves
  // *status as it was.
  virtual SystemResult CopyFile(const std::string& source,
                                const std::string& target,
                                const CopyConditions& conditions,
                                CopyStatus* status) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_COPIER_H_
