// Makes the planned copies.
#include "records/run_copies.h"

#include "copyset/shown_name.h"

namespace kepstamp {

void ReportFailedCopy(System& system, const PlannedCopy& copy,
                      const std::string& reason) {
  system.WriteConsole("Cannot copy " + ShownName(copy.source) + " to " +
                      ShownName(copy.target) + ": " + reason + "\n");
}

// An empty plan still tidies, then answers an empty Failure without syncing the directory.
Failure RunCopies(System& system, const CopyPlan& plan) {
  Failure first_failure;
  bool any_copied = false;
  auto failed = [&](const PlannedCopy& copy, int number,
                    const std::string& reason) {
    ReportFailedCopy(system, copy, reason);
    // Set once: if a refused copy is followed by one that fails with a disk error, both are
    // printed but the answer keeps kPathFileAccessError.
    if (!first_failure) first_failure = Failure{number, kPointCopy};
  };
  // The result is not looked at, so a failed tidying neither stops the copies nor changes the
  // answer.
  system.TidyAbandonedCopies();
  for (const PlannedCopy& copy : plan) {
    // A copy the plan refused never reaches CopyFile, so its target is left untouched.
    if (!copy.refusal.empty()) {
      failed(copy, kPathFileAccessError, copy.refusal);
      continue;
    }
    CopyOutcome outcome =
        system.CopyFile(copy.source, copy.target, CopyConditions{});
    switch (outcome.status) {
      case CopyStatus::kCopied:
        any_copied = true;
        break;
      // Sets neither any_copied nor first_failure, so a plan of such copies alone succeeds without
      // a sync.
      case CopyStatus::kSameFile:
        // Nothing is lost: the member already is its own copy.
        system.WriteConsole("File cannot be copied onto itself\n");
        break;
      default:
        // Whatever the outcome says, a copy not made is a failure.
        failed(
            copy,
            outcome.failure_number != kNoFailure ? outcome.failure_number
                                                 : kPathFileAccessError,
            outcome.reason.empty() ? "the copy was not made" : outcome.reason);
        break;
    }
  }
  // Runs even after a failed copy, because the copies that were made still need their names on
  // disk.
  if (any_copied) {
    int sync_failure = system.SyncDirectory();
    if (!first_failure && sync_failure != kNoFailure)
      first_failure = Failure{sync_failure, kPointDirectorySync};
  }
  return first_failure;
}

}  // namespace kepstamp
