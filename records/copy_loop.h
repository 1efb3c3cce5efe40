// The one loop that makes copies, for today's run and for a catch-up.
#ifndef KEPSTAMP_RECORDS_COPY_LOOP_H_
#define KEPSTAMP_RECORDS_COPY_LOOP_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/failure_numbers.h"
#include "platform/console.h"
#include "platform/copier.h"
#include "platform/directory.h"

namespace kepstamp {

struct CopyJob {
  std::string source;
  std::string target;
  std::string_view refusal;  // why the copy may not be made; empty: make it
  // Replaces a file of the target's name even where the conditions keep
  // one: a copy of the set's own that the catch-up makes again.
  bool replaces = false;
};

struct CopiesMade {
  int made = 0;  // copies now under their target's name
  // The failure number of the first copy that failed, else of the flush of
  // the directory after the copies.
  int failure = kNoFailure;
  bool failed_at_flush = false;  // the failure is the flush's
  // The copy that failed first (none for the flush's), the part of it that
  // failed, and the reason of that failure.
  std::string failed_source;
  std::string failed_target;
  CopyStep failed_step = CopyStep::kWhole;
  std::string failure_reason;
};

// Names a copy that could not be made, with the reason, on a line of its
// own.
void ReportFailedCopy(Console& console, const CopyJob& copy,
                      std::string_view reason);

// Tries every copy, even after one has failed, naming each failure on the
// console in the copies' order, then makes the new names durable. The
// copies are made a batch at a time, each made, then each flushed, then
// each named; what the loop answers and shows is what it would be if each
// had been made whole before the next. The run tidies away what
// interrupted runs left once, before its first copy loop
// (Copier::TidyAbandonedCopies). An outcome that the conditions ask
// for (a target already there when it may not be replaced, a source
// changed too late) is a copy not made, not a failure; any other copy not
// made is.
CopiesMade MakeCopies(Copier& copier, Directory& directory, Console& console,
                      const std::vector<CopyJob>& copies,
                      const CopyConditions& conditions);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_COPY_LOOP_H_
