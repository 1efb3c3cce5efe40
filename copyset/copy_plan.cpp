// The copy plan.
#include "copyset/copy_plan.h"

#include <unordered_map>
#include <unordered_set>

#include "copyset/member_rules.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// True when a name can be a target under this base: "BASE." and more, in
// any case (a target is the base, ".", and a part of the member's name).
bool CanBeTargetName(std::string_view name, std::string_view target_base) {
  return name.size() > target_base.size() && name[target_base.size()] == '.' &&
         SameDosName(name.substr(0, target_base.size()), target_base);
}

// The names of the listing that can be targets under one base, by their
// DOS name, so that each member's target is looked up in one step: a
// directory of many members must not make the plan take the square of
// their number.
class TargetNamesThere {
 public:
  TargetNamesThere(const std::vector<DirectoryEntry>& listing,
                   std::string_view target_base) {
    for (const DirectoryEntry& entry : listing) {
      if (!CanBeTargetName(entry.name, target_base)) continue;
      exact_.emplace(entry.name, &entry.name);
      // The first in listing order keeps the key.
      first_of_key_.emplace(DosNameKey(entry.name), &entry.name);
    }
  }

  // The name a file of this DOS name (key) already has, in whatever case;
  // its own spelling when a file is there as spelt; none when there is none.
  const std::string* ExistingSpelling(std::string_view name,
                                      const std::string& key) const {
    if (auto same = exact_.find(name); same != exact_.end())
      return same->second;
    auto found = first_of_key_.find(key);
    return found == first_of_key_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string_view, const std::string*> exact_;
  std::unordered_map<std::string, const std::string*> first_of_key_;
};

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
                     const TargetBaseForm& copies) {
  if (IsMemberName(name, search_name)) return true;
  // The part before the first dot, as IsMemberName takes it.
  return copies.Matches(name.substr(0, name.find('.')));
}

ListingByBase::ListingByBase(const std::vector<DirectoryEntry>& listing,
                             std::string_view search_name) {
  for (const DirectoryEntry& entry : listing) {
    if (IsMemberName(entry.name, search_name)) {
      members_.push_back(entry);
      continue;
    }
    // A target is the base, "." and a part of the member's name.
    const std::size_t dot = entry.name.find('.');
    if (dot != std::string::npos)
      others_[DosNameKey(entry.name.substr(0, dot))].push_back(entry);
  }
}

std::vector<DirectoryEntry> ListingByBase::ForBase(
    std::string_view target_base) const {
  // Names of one DOS name are all members or all not: the members coming
  // first changes no spelling the plan finds.
  std::vector<DirectoryEntry> entries = members_;
  if (auto found = others_.find(DosNameKey(target_base));
      found != others_.end())
    entries.insert(entries.end(), found->second.begin(), found->second.end());
  return entries;
}

CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base) {
  const TargetNamesThere names(listing, target_base);
  // The DOS names of the targets of the qualifying members planned so far.
  std::unordered_set<std::string> targets;
  targets.reserve(listing.size());
  CopyPlan plan;
  plan.reserve(listing.size());
  for (const DirectoryEntry& entry : listing) {
    if (!IsMemberName(entry.name, search_name)) continue;
    PlannedMember member;
    member.source = entry.name;
    if (!entry.regular_file) {
      member.decision = MemberDecision::kNotRegularFile;
    } else if (!MemberQualifies(entry.name)) {
      member.decision = MemberDecision::kNotQualifying;
    } else if (target_base.empty()) {
      member.decision = MemberDecision::kNoPeriod;
    } else {
      member.target = TargetName(target_base, entry.name);
      std::string key = DosNameKey(member.target);
      // An old copy spelt in another case is replaced, never kept beside a
      // new one: one spelling of a DOS name remains.
      if (const std::string* existing =
              names.ExistingSpelling(member.target, key)) {
        member.target = *existing;
        member.target_exists = true;
      }
      if (!targets.insert(std::move(key)).second) {
        member.decision = MemberDecision::kTwinTarget;
      } else if (IsMemberName(member.target, search_name) &&
                 member.target != member.source) {
        // A member that is its own target, under its own name, is the one
        // case where a target names a member: the copy is then skipped as
        // onto itself.
        member.decision = MemberDecision::kTargetIsMember;
      }
    }
    plan.push_back(std::move(member));
  }
  return plan;
}

}  // namespace kepstamp
