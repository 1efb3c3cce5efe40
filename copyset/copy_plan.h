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
  std::string target;  // spelt as an existing file of that name is spelt
  // Why this copy may not be made; empty when it is to be made.
  std::string refusal{};
};

using CopyPlan = std::vector<PlannedCopy>;

struct CopyPlanResult {
  CopyPlan plan;
  std::vector<DirectoryEntry> members;  // every entry of the set, in order
  Failure failure;
};

// The reasons a planned copy is refused.
inline constexpr char kTwinTarget[] = "another member has the same target";
inline constexpr char kTargetIsMember[] =
    "the target is another member of the file set";

// The copies for the members of a listing, in listing order. The listing
// holds the set's members and any file that already has a target's name, in
// any case. Entries that are not regular files are never members. Two
// members never get one target, and no target is another member.
CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base,
                    const SpecialExtensions& special);

// Checks the search name, searches the current directory for the file set
// and plans its copies.
CopyPlanResult BuildCopyPlan(System& system, const std::string& search_name,
                             const std::string& target_base,
                             const SpecialExtensions& special);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_COPY_PLAN_H_
