// Making copies.
#include "records/make_copies.h"

#include "copyset/shown_name.h"

namespace kepstamp {
namespace {

// True for an outcome that the conditions of the copy allow for.
bool AskedFor(CopyStatus status, const CopyConditions& conditions) {
  // An existing target is a failure only when replacing was asked for, a changed source only when
  // no modified_before was set.
  return (status == CopyStatus::kTargetExists && !conditions.replace_target) ||
         (status == CopyStatus::kSourceChanged && conditions.modified_before);
}

}  // namespace

void ReportFailedCopy(System& system, const CopyJob& copy,
                      std::string_view reason) {
  system.WriteConsole("Cannot copy " + ShownName(copy.source) + " to " +
                      ShownName(copy.target) + ": " + std::string(reason) +
                      "\n");
}

// One copy's failure does not stop the rest. Of three copies with the second refused and the
// others copied, made is 2 and failure holds kPathFileAccessError at failing_point.
CopiesMade MakeCopies(System& system, const std::vector<CopyJob>& copies,
                      const CopyConditions& conditions,
                      std::uint32_t failing_point) {
  CopiesMade result;
  auto failed = [&](const CopyJob& copy, int number, std::string_view reason) {
    ReportFailedCopy(system, copy, reason);
    // Each failure is shown on the console, but only the first is kept for the result.
    if (!result.failure) result.failure = Failure{number, failing_point};
  };
  system.TidyAbandonedCopies();
  for (const CopyJob& copy : copies) {
    // A copy that comes with a refusal never reaches CopyFile; the refusal itself is the reason
    // shown.
    if (!copy.refusal.empty()) {
      failed(copy, kPathFileAccessError, copy.refusal);
      continue;
    }
    CopyOutcome outcome = system.CopyFile(copy.source, copy.target, conditions);
    if (outcome.status == CopyStatus::kCopied) {
      ++result.made;
    } else if (outcome.status == CopyStatus::kSameFile) {
      // Nothing is lost: the member already is its own copy.
      system.WriteConsole("File cannot be copied onto itself\n");
    } else if (!AskedFor(outcome.status, conditions)) {
      // An outcome may lack a number or a reason. Both get a stand-by, since a failure carrying
      // kNoFailure would read as none.
      failed(copy,
             outcome.failure_number != kNoFailure ? outcome.failure_number
                                                  : kPathFileAccessError,
             outcome.reason.empty() ? "the copy was not made" : outcome.reason);
    }
  }
  // With nothing copied there is no new entry to sync. A failed sync leaves made as it is and
  // yields to an earlier copy's failure.
  if (result.made > 0) {
    int sync_failure = system.SyncDirectory();
    if (!result.failure && sync_failure != kNoFailure)
      result.failure = Failure{sync_failure, kPointDirectorySync};
  }
  return result;
}

}  // namespace kepstamp
