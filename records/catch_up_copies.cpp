// Makes the catch-up copies and records them.
#include "records/catch_up_copies.h"

#include "records/activity_log.h"
#include "records/run_copies.h"

namespace kepstamp {

Failure MakeCatchUpCopies(System& system, const std::string& search_name,
                          const CatchUpPlan& plan) {
  bool any_due = false;
  for (const CatchUpCopy& copy : plan.copies)
    any_due = any_due || copy.decision == CatchUpDecision::kMake;
  if (!any_due) return Failure{};

  system.TidyAbandonedCopies();
  CopyConditions conditions;
  conditions.replace_target = false;
  conditions.modified_before = plan.closed_at;
  Failure first_failure;
  int made = 0;
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision != CatchUpDecision::kMake) continue;
    CopyOutcome outcome = system.CopyFile(copy.source, copy.target, conditions);
    if (outcome.status == CopyStatus::kCopied) {
      ++made;
    } else if (outcome.status == CopyStatus::kFailed) {
      ReportFailedCopy(system, {copy.source, copy.target}, outcome.reason);
      if (!first_failure)
        first_failure = Failure{outcome.failure_number, kPointCatchUpCopy};
    }
    // A target that appeared, or a member changed since the plan was made,
    // is the same as a decision not to copy: nothing is lost.
  }
  if (made == 0) return first_failure;
  int sync_failure = system.SyncDirectory();
  if (first_failure) return first_failure;
  if (sync_failure != kNoFailure)
    return Failure{sync_failure, kPointDirectorySync};
  return WriteActivityLog(system, search_name, plan.target_base);
}

}  // namespace kepstamp
