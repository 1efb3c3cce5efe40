// Making copies.
#include "records/copy_loop.h"

#include "core/shown_name.h"

namespace kepstamp {
namespace {

// A member rewritten while it is copied (a database writing in place) is
// copied again from a fresh open; one that changes on every try is given up
// rather than copied torn.
constexpr int kCopyAttempts = 3;
constexpr std::string_view kChangedWhileCopied =
    "the member changed while it was copied";

// One copy, tried again while the member changes under it.
SystemResult CopyWhileUnchanged(Copier& copier, const CopyJob& copy,
                                const CopyConditions& conditions,
                                CopyStatus* status) {
  for (int attempt = 1;; ++attempt) {
    *status = CopyStatus::kCopied;
    SystemResult copied =
        copier.CopyFile(copy.source, copy.target, conditions, status);
    if (*status != CopyStatus::kChangedWhileCopied) return copied;
    if (attempt == kCopyAttempts)
      return FailedWith(kPathFileAccessError, std::string(kChangedWhileCopied));
  }
}

// True for a copy not made that the conditions of the copy allow for.
bool AskedFor(CopyStatus status, const CopyConditions& conditions) {
  return (status == CopyStatus::kTargetExists && !conditions.replace_target) ||
         (status == CopyStatus::kSourceChanged && conditions.modified_before);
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
  auto failed = [&](const CopyJob& copy, int number, std::string_view reason) {
    ReportFailedCopy(console, copy, reason);
    if (result.failure != kNoFailure) return;
    result.failure = number;
    result.failed_source = copy.source;
    result.failed_target = copy.target;
    result.failure_reason = std::string(reason);
  };
  // Tidying is a courtesy: leftovers that cannot be looked for now are left
  // for a later run, and a directory that cannot be read fails the copies
  // or the run's own listing.
  (void)copier.TidyAbandonedCopies();
  for (const CopyJob& copy : copies) {
    if (!copy.refusal.empty()) {
      failed(copy, kPathFileAccessError, copy.refusal);
      continue;
    }
    CopyStatus status = CopyStatus::kCopied;
    SystemResult copied = CopyWhileUnchanged(copier, copy, conditions, &status);
    if (AskedFor(status, conditions)) continue;
    if (copied.ok() && status == CopyStatus::kCopied) {
      ++result.made;
    } else if (copied.ok() && status == CopyStatus::kSameFile) {
      // Nothing is lost: the member already is its own copy.
      (void)console.WriteConsole("File cannot be copied onto itself\n");
    } else {
      failed(copy, copied.ok() ? kPathFileAccessError : copied.failure,
             copied.reason.empty() ? "the copy was not made" : copied.reason);
    }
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
