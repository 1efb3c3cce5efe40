// The copy plan.
#include "copyset/copy_plan.h"

#include "copyset/dos_name.h"
#include "copyset/member_rules.h"

namespace kepstamp {
namespace {

// The name a file of the target's name already has, in whatever case; the
// target's own spelling when it is there as spelt.
const std::string* ExistingSpelling(const std::vector<DirectoryEntry>& listing,
                                    const std::string& target) {
  const std::string* found = nullptr;
  for (const DirectoryEntry& entry : listing) {
    if (entry.name == target) return &entry.name;
    if (!found && SameDosName(entry.name, target)) found = &entry.name;
  }
  return found;
}

MemberDecision Refusal(const CopyPlan& earlier, const PlannedMember& member,
                       const std::string& search_name) {
  for (const PlannedMember& other : earlier) {
    if (Qualifies(other.decision) && SameDosName(other.target, member.target))
      return MemberDecision::kTwinTarget;
  }
  // A member that is its own target, under its own name, is the one case
  // where a target names a member: the copy is then skipped as onto itself.
  if (IsMemberName(member.target, search_name) &&
      member.target != member.source)
    return MemberDecision::kTargetIsMember;
  return MemberDecision::kCopy;
}

}  // namespace

bool IsRefused(MemberDecision decision) {
  return decision == MemberDecision::kTwinTarget ||
         decision == MemberDecision::kTargetIsMember;
}

bool Qualifies(MemberDecision decision) {
  return decision == MemberDecision::kCopy || IsRefused(decision);
}

std::string_view DecisionReason(MemberDecision decision) {
  switch (decision) {
    case MemberDecision::kNotRegularFile:
      return "not a regular file";
    case MemberDecision::kNotQualifying:
      return "extension neither three digits nor USE or LOG";
    case MemberDecision::kNoPeriod:
      return "no period";
    case MemberDecision::kTwinTarget:
      return "another member has the same target";
    case MemberDecision::kTargetIsMember:
      return "the target is another member of the file set";
    case MemberDecision::kCopy:
      break;
  }
  return {};
}

bool WantedInListing(std::string_view name, std::string_view search_name,
                     const std::vector<std::string>& target_bases) {
  if (IsMemberName(name, search_name)) return true;
  for (const std::string& base : target_bases) {
    if (!base.empty() && IsMemberName(name, base)) return true;
  }
  return false;
}

CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base,
                    const SpecialExtensions& special) {
  CopyPlan plan;
  for (const DirectoryEntry& entry : listing) {
    if (!IsMemberName(entry.name, search_name)) continue;
    PlannedMember member;
    member.source = entry.name;
    if (!entry.regular_file) {
      member.decision = MemberDecision::kNotRegularFile;
    } else if (!MemberQualifies(entry.name, special)) {
      member.decision = MemberDecision::kNotQualifying;
    } else if (target_base.empty()) {
      member.decision = MemberDecision::kNoPeriod;
    } else {
      member.target = TargetName(target_base, entry.name);
      // An old copy spelt in another case is replaced, never kept beside a
      // new one: one spelling of a DOS name remains.
      if (const std::string* existing =
              ExistingSpelling(listing, member.target))
        member.target = *existing;
      member.decision = Refusal(plan, member, search_name);
    }
    plan.push_back(std::move(member));
  }
  return plan;
}

}  // namespace kepstamp
