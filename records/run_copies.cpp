// Makes the planned copies.
#include "records/run_copies.h"

namespace kepstamp {

void ReportFailedCopy(System& system, const PlannedCopy& copy,
                      const std::string& reason) {
  system.WriteConsole("Cannot copy " + copy.source + " to " + copy.target +
                      ": " + reason + "\n");
}

Failure RunCopies(System& system, const CopyPlan& plan) {
  Failure first_failure;
  bool any_copied = false;
  system.TidyAbandonedCopies();
  for (const PlannedCopy& copy : plan) {
    CopyOutcome outcome =
        system.CopyFile(copy.source, copy.target, CopyConditions{});
    switch (outcome.status) {
      case CopyStatus::kCopied:
        any_copied = true;
        break;
      case CopyStatus::kSameFile:
        // Nothing is lost: the member already is its own copy.
        system.WriteConsole("File cannot be copied onto itself\n");
        break;
      case CopyStatus::kTargetExists:  // only asked for by catch-up copies
      case CopyStatus::kSourceChanged:
      case CopyStatus::kFailed:
        ReportFailedCopy(system, copy, outcome.reason);
        if (!first_failure)
          first_failure = Failure{outcome.failure_number, kPointCopy};
        break;
    }
  }
  if (any_copied) {
    int sync_failure = system.SyncDirectory();
    if (!first_failure && sync_failure != kNoFailure)
      first_failure = Failure{sync_failure, kPointDirectorySync};
  }
  return first_failure;
}

}  // namespace kepstamp
