// The copy plan.
#include "copyset/copy_plan.h"

#include "copyset/dos_name.h"
#include "copyset/member_rules.h"
#include "copyset/name_check.h"

namespace kepstamp {
namespace {

// The name a file of the target's name already has, in whatever case; the
// target's own spelling when there is none, or when it is there as spelt.
const std::string* ExistingSpelling(const std::vector<DirectoryEntry>& listing,
                                    const std::string& target) {
  const std::string* found = nullptr;
  for (const DirectoryEntry& entry : listing) {
    if (entry.name == target) return &entry.name;
    if (!found && SameDosName(entry.name, target)) found = &entry.name;
  }
  return found;
}

std::string RefusalFor(const CopyPlan& earlier, const PlannedCopy& copy,
                       const std::string& search_name) {
  for (const PlannedCopy& other : earlier) {
    if (SameDosName(other.target, copy.target)) return kTwinTarget;
  }
  // A member that is its own target, under its own name, is the one case
  // where a target names a member: the copy is then skipped as onto itself.
  if (IsMemberName(copy.target, search_name) && copy.target != copy.source)
    return kTargetIsMember;
  return {};
}

}  // namespace

CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base,
                    const SpecialExtensions& special) {
  CopyPlan plan;
  for (const DirectoryEntry& entry : listing) {
    if (!entry.regular_file || !IsMemberName(entry.name, search_name) ||
        !MemberQualifies(entry.name, special))
      continue;
    PlannedCopy copy;
    copy.source = entry.name;
    copy.target = TargetName(target_base, entry.name);
    // An old copy spelt in another case is replaced, never kept beside a
    // new one: one spelling of a DOS name remains.
    const std::string* existing = ExistingSpelling(listing, copy.target);
    if (existing) copy.target = *existing;
    copy.refusal = RefusalFor(plan, copy, search_name);
    plan.push_back(std::move(copy));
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
      system.ListDirectory([&search_name, &target_base](std::string_view name) {
        return IsMemberName(name, search_name) ||
               (!target_base.empty() && IsMemberName(name, target_base));
      });
  if (listing.failure_number != kNoFailure) {
    result.failure = Failure{listing.failure_number, kPointDirectorySearch};
    return result;
  }
  result.plan = PlanCopies(listing.entries, search_name, target_base, special);
  for (DirectoryEntry& entry : listing.entries) {
    if (IsMemberName(entry.name, search_name))
      result.members.push_back(std::move(entry));
  }
  return result;
}

}  // namespace kepstamp
