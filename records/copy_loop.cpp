// Making copies.
//
// The copies are made in batches: each copy of a batch is made under a
// name of its own, then each is flushed, and only then does each take its
// target's name. A file system that has to commit its journal for every
// flush then commits the new files of a whole batch at once, not one by
// one. The lines, the copies made and the first failure are those of the
// copies in their order, as if each had been made whole before the next.
#include "records/copy_loop.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/shown_name.h"

namespace kepstamp {
namespace {

// A member rewritten while it is copied (a database writing in place) is
// copied again from a fresh open; one that changes on every try is given up
// rather than copied torn.
constexpr int kCopyAttempts = 3;

// A batch holds an open file for each of its copies and data that the disk
// has yet to take: both are bounded, so that a batch neither runs the run
// out of files nor holds more unwritten data than a large copy's pieces.
constexpr std::size_t kBatchCopies = 64;
constexpr std::uint64_t kBatchBytes = std::uint64_t{64} << 20;

constexpr std::string_view kOntoItself = "File cannot be copied onto itself\n";

SystemResult NotMade(std::string_view reason) {
  return FailedWith(kPathFileAccessError, std::string(reason));
}

// One copy made, tried again while the member changes under it.
CopyAnswer PrepareWhileUnchanged(Copier& copier, const CopyJob& copy,
                                 const CopyConditions& conditions,
                                 std::unique_ptr<PendingCopy>* pending) {
  CopyAnswer answer =
      copier.PrepareCopy(copy.source, copy.target, conditions, pending);
  for (int attempt = 1; attempt < kCopyAttempts &&
                        answer.outcome == CopyOutcome::kChangedWhileCopied;
       ++attempt)
    answer = copier.PrepareCopy(copy.source, copy.target, conditions, pending);
  // A copy that waits is one that can be finished.
  if (answer.outcome == CopyOutcome::kPending && *pending == nullptr)
    answer = CopyFailed(NotMade("the copy was not made"), CopyStep::kWhole);
  if (answer.outcome != CopyOutcome::kPending) pending->reset();
  return answer;
}

// The failure that a copy's answer is, in the program's own words for its
// own outcomes, the same on every system; none for a copy made, one that
// needs no copy, or one that the conditions ask not to make.
SystemResult FailureOf(const CopyAnswer& answer,
                       const CopyConditions& conditions) {
  switch (answer.outcome) {
    case CopyOutcome::kCopied:
    case CopyOutcome::kSameFile:
      return Succeeded();
    case CopyOutcome::kTargetExists:
      if (!conditions.replace_target) return Succeeded();
      break;
    case CopyOutcome::kModifiedAfter:
      if (conditions.modified_before) return Succeeded();
      break;
    case CopyOutcome::kChangedWhileCopied:
      return NotMade("the member changed while it was copied");
    case CopyOutcome::kNotRegularFile:
      return NotMade("not a regular file");
    case CopyOutcome::kFailed:
      return FailedWith(
          answer.failure.ok() ? kPathFileAccessError : answer.failure.failure,
          answer.failure.reason.empty() ? "the copy was not made"
                                        : answer.failure.reason);
    case CopyOutcome::kPending:  // never finished: not made
      break;
  }
  // An outcome that the conditions did not allow for is a copy not made.
  return NotMade("the copy was not made");
}

// A copy that found no file free to open while others of its batch held
// theirs: made again once they are finished.
bool OutOfFiles(const CopyAnswer& answer) {
  return answer.outcome == CopyOutcome::kFailed &&
         answer.failure.failure == kTooManyFiles;
}

// The copies of one loop, made in batches and answered in their order.
class CopyBatches {
 public:
  CopyBatches(Copier& copier, Console& console,
              const CopyConditions& conditions)
      : copier_(copier),
        console_(console),
        conditions_(conditions),
        at_once_(std::clamp<std::size_t>(copier.PendingCopiesAtOnce(), 1,
                                         kBatchCopies)) {}

  void Add(const CopyJob& copy) {
    Entry entry{&copy, conditions_, CopyCameTo(CopyOutcome::kCopied), nullptr};
    // A copy of the set's own that the catch-up makes again replaces it.
    if (copy.replaces) entry.conditions.replace_target = true;
    if (!copy.refusal.empty()) {
      entry.answer = CopyFailed(NotMade(copy.refusal), CopyStep::kWhole);
    } else {
      entry.answer = PrepareWhileUnchanged(copier_, copy, entry.conditions,
                                           &entry.pending);
      if (OutOfFiles(entry.answer) && pending_ > 0) {
        Finish();
        entry.answer = PrepareWhileUnchanged(copier_, copy, entry.conditions,
                                             &entry.pending);
      }
    }
    if (entry.pending) {
      ++pending_;
      bytes_ += entry.pending->Bytes();
    }
    batch_.push_back(std::move(entry));
    // Answered at once while nothing waits before it.
    if (pending_ == 0 || pending_ >= at_once_ || bytes_ >= kBatchBytes)
      Finish();
  }

  // Flushes the copies that wait, then names them, and answers each copy
  // of the batch in its order.
  void Finish() {
    for (Entry& entry : batch_) {
      if (!entry.pending) continue;
      entry.answer = entry.pending->Flush();
      if (entry.answer.outcome != CopyOutcome::kPending) entry.pending.reset();
    }
    for (Entry& entry : batch_) {
      if (entry.pending) {
        entry.answer = entry.pending->Finish();
        entry.pending.reset();
      }
      Answer(*entry.copy, entry.answer, entry.conditions);
    }
    batch_.clear();
    pending_ = 0;
    bytes_ = 0;
  }

  CopiesMade& result() { return result_; }

 private:
  struct Entry {
    const CopyJob* copy;
    CopyConditions conditions;  // the loop's, or those of a copy made again
    CopyAnswer answer;
    std::unique_ptr<PendingCopy> pending;  // until the batch is finished
  };

  void Answer(const CopyJob& copy, const CopyAnswer& answer,
              const CopyConditions& conditions) {
    const SystemResult failure = FailureOf(answer, conditions);
    // Only the system's failures name a part of the copy; the program's own
    // outcomes are the copy's as a whole.
    if (!failure.ok()) {
      Failed(copy, failure,
             answer.outcome == CopyOutcome::kFailed ? answer.step
                                                    : CopyStep::kWhole);
    } else if (answer.outcome == CopyOutcome::kCopied) {
      ++result_.made;
    } else if (answer.outcome == CopyOutcome::kSameFile) {
      // Nothing is lost: the member already is its own copy. A line that
      // cannot be shown is remembered by the console itself.
      (void)console_.WriteConsole(kOntoItself);
    }
  }

  void Failed(const CopyJob& copy, const SystemResult& failure, CopyStep step) {
    ReportFailedCopy(console_, copy, failure.reason);
    if (result_.failure != kNoFailure) return;
    result_.failure = failure.failure;
    result_.failed_source = copy.source;
    result_.failed_target = copy.target;
    result_.failed_step = step;
    result_.failure_reason = failure.reason;
  }

  Copier& copier_;
  Console& console_;
  const CopyConditions& conditions_;
  const std::size_t at_once_;
  std::vector<Entry> batch_;
  std::size_t pending_ = 0;  // copies of the batch that wait
  std::uint64_t bytes_ = 0;  // the data they hold
  CopiesMade result_;
};

}  // namespace

void ReportFailedCopy(Console& console, const CopyJob& copy,
                      std::string_view reason) {
  // A line that cannot be shown is remembered by the console itself.
  (void)console.WriteConsole("Cannot copy " + ShownName(copy.source) + " to " +
                             ShownName(copy.target) + ": " +
                             std::string(reason) + "\n");
}

CopiesMade MakeCopies(Copier& copier, Directory& directory, Console& console,
                      const std::vector<CopyJob>& copies,
                      const CopyConditions& conditions) {
  CopyBatches batches(copier, console, conditions);
  for (const CopyJob& copy : copies) batches.Add(copy);
  batches.Finish();
  CopiesMade result = std::move(batches.result());
  if (result.made > 0) {
    SystemResult flushed = directory.SyncDirectory();
    if (result.failure == kNoFailure && !flushed.ok()) {
      result.failure = flushed.failure;
      result.failed_at_flush = true;
      result.failure_reason = flushed.reason;
    }
  }
  return result;
}

}  // namespace kepstamp
