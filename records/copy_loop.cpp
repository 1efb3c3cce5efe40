// Making copies.
#include "records/copy_loop.h"

#include "core/shown_name.h"

namespace kepstamp {
namespace {

// A member rewritten while it is copied (a database writing in place) is
// copied again from a fresh open; one that changes on every try is given up
// rather than copied torn.
constexpr int kCopyAttempts = 3;

constexpr std::string_view kOntoItself = "File cannot be copied onto itself\n";

// One copy, tried again while the member changes under it.
CopyAnswer CopyWhileUnchanged(Copier& copier, const CopyJob& copy,
                              const CopyConditions& conditions) {
  CopyAnswer answer = copier.CopyFile(copy.source, copy.target, conditions);
  for (int attempt = 1; attempt < kCopyAttempts &&
                        answer.outcome == CopyOutcome::kChangedWhileCopied;
       ++attempt)
    answer = copier.CopyFile(copy.source, copy.target, conditions);
  return answer;
}

SystemResult NotMade(std::string_view reason) {
  return FailedWith(kPathFileAccessError, std::string(reason));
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
  }
  // An outcome that the conditions did not allow for is a copy not made.
  return NotMade("the copy was not made");
}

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
  CopiesMade result;
  auto failed = [&](const CopyJob& copy, const SystemResult& failure) {
    ReportFailedCopy(console, copy, failure.reason);
    if (result.failure != kNoFailure) return;
    result.failure = failure.failure;
    result.failed_source = copy.source;
    result.failed_target = copy.target;
    result.failure_reason = failure.reason;
  };
  for (const CopyJob& copy : copies) {
    if (!copy.refusal.empty()) {
      failed(copy, NotMade(copy.refusal));
      continue;
    }
    CopyConditions for_copy = conditions;
    if (copy.replaces) for_copy.replace_target = true;
    const CopyAnswer answer = CopyWhileUnchanged(copier, copy, for_copy);
    const SystemResult failure = FailureOf(answer, for_copy);
    if (!failure.ok())
      failed(copy, failure);
    else if (answer.outcome == CopyOutcome::kCopied)
      ++result.made;
    else if (answer.outcome == CopyOutcome::kSameFile)
      // Nothing is lost: the member already is its own copy. A line that
      // cannot be shown is remembered by the console itself.
      (void)console.WriteConsole(kOntoItself);
  }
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
