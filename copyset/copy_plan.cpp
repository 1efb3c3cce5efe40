// The copy plan.
#include "copyset/copy_plan.h"

#include "copyset/member_rules.h"
#include "copyset/name_check.h"

namespace kepstamp {

CopyPlan PlanCopies(const std::vector<DirectoryEntry>& members,
                    const std::string& target_base,
                    const SpecialExtensions& special) {
  CopyPlan plan;
  for (const DirectoryEntry& member : members) {
    if (!member.regular_file || !MemberQualifies(member.name, special))
      continue;
    plan.push_back({member.name, TargetName(target_base, member.name)});
  }
  return plan;
}

CopyPlanResult BuildCopyPlan(System& system, const std::string& search_name,
                             const std::string& target_base,
                             const SpecialExtensions& special) {
  CopyPlanResult result;
  result.failure = CheckSearchName(search_name);
  if (result.failure) return result;
  DirectoryListing listing =
      system.ListDirectory([&search_name](std::string_view name) {
        return IsMemberName(name, search_name);
      });
  if (listing.failure_number != kNoFailure) {
    result.failure = Failure{listing.failure_number, kPointDirectorySearch};
    return result;
  }
  result.plan = PlanCopies(listing.entries, target_base, special);
  result.members = std::move(listing.entries);
  return result;
}

}  // namespace kepstamp
