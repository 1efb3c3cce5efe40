// The ordered list of copies a run makes: one per qualifying member.
#ifndef KEPSTAMP_COPYSET_COPY_PLAN_H_
#define KEPSTAMP_COPYSET_COPY_PLAN_H_

#include <string>
#include <vector>

#include "copyset/special_extensions.h"
#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

struct PlannedCopy {
  std::string source;  // the member's name exactly as the directory gave it
  std::string target;
};

using CopyPlan = std::vector<PlannedCopy>;

struct CopyPlanResult {
  CopyPlan plan;
  std::vector<DirectoryEntry> members;  // every entry of the set, in order
  Failure failure;
};

// The copies for the members of a listing, in listing order. Entries that
// are not regular files are never members.
CopyPlan PlanCopies(const std::vector<DirectoryEntry>& members,
                    const std::string& target_base,
                    const SpecialExtensions& special);

// Checks the search name, searches the current directory for the file set
// and plans its copies.
CopyPlanResult BuildCopyPlan(System& system, const std::string& search_name,
                             const std::string& target_base,
                             const SpecialExtensions& special);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_COPY_PLAN_H_
