// The copy plan.
#include "copyset/copy_plan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "copyset/member_rules.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// True when a name can be a target under this base: "BASE." and more, in
// any case (a target is the base, ".", and a part of the member's name).
bool CanBeTargetName(std::string_view name, std::string_view target_base) {
  const std::optional<std::size_t> base = DosNamePrefix(name, target_base);
  return base && name.size() > *base && name[*base] == '.';
}

// The lookups of the plan go through sorted names, never a hash: the names
// are chosen by whoever may write the directory, and a hash with a fixed
// seed can be made to collide, which would make each lookup a scan.
template <typename Value>
using SortedByKey = std::vector<std::pair<std::string, Value>>;

// Sorts by key, keeping the order of the entries of one key.
template <typename Value>
void SortByKey(SortedByKey<Value>* entries) {
  std::stable_sort(
      entries->begin(), entries->end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
}

template <typename Value>
auto EqualKeys(const SortedByKey<Value>& entries, std::string_view key) {
  struct ByKey {
    bool operator()(const std::pair<std::string, Value>& entry,
                    std::string_view wanted) const {
      return entry.first < wanted;
    }
    bool operator()(std::string_view wanted,
                    const std::pair<std::string, Value>& entry) const {
      return wanted < entry.first;
    }
  };
  return std::equal_range(entries.begin(), entries.end(), key, ByKey{});
}

// The names of the listing that can be targets under one base, by their
// DOS name, so that each member's target is found without a scan: a
// directory of many members must not make the plan take the square of
// their number.
class TargetNamesThere {
 public:
  TargetNamesThere(const std::vector<DirectoryEntry>& listing,
                   std::string_view target_base) {
    for (const DirectoryEntry& entry : listing) {
      if (!CanBeTargetName(entry.name, target_base)) continue;
      by_spelling_.emplace_back(entry.name, &entry.name);
      by_key_.emplace_back(DosNameKey(entry.name), &entry.name);
    }
    SortByKey(&by_spelling_);
    // The first in listing order comes first among its key.
    SortByKey(&by_key_);
  }

  // The name a file of this DOS name (key) already has, in whatever case;
  // its own spelling when a file is there as spelt; none when there is none.
  const std::string* ExistingSpelling(std::string_view name,
                                      const std::string& key) const {
    if (auto same = EqualKeys(by_spelling_, name); same.first != same.second)
      return same.first->second;
    auto found = EqualKeys(by_key_, key);
    return found.first == found.second ? nullptr : found.first->second;
  }

 private:
  SortedByKey<const std::string*> by_spelling_;
  SortedByKey<const std::string*> by_key_;
};

// For each member of the plan with a target, whether an earlier member has
// the same target, ignoring case.
std::vector<bool> TwinTargets(const CopyPlan& plan) {
  SortedByKey<std::size_t> targets;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!plan[i].target.empty())
      targets.emplace_back(DosNameKey(plan[i].target), i);
  }
  SortByKey(&targets);
  std::vector<bool> twin(plan.size(), false);
  for (std::size_t i = 1; i < targets.size(); ++i) {
    if (targets[i].first == targets[i - 1].first)
      twin[targets[i].second] = true;
  }
  return twin;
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
      others_.emplace_back(DosNameKey(entry.name.substr(0, dot)), entry);
  }
  SortByKey(&others_);
}

std::vector<DirectoryEntry> ListingByBase::ForBase(
    std::string_view target_base) const {
  // Names of one DOS name are all members or all not: the members coming
  // first changes no spelling the plan finds.
  std::vector<DirectoryEntry> entries = members_;
  const auto found = EqualKeys(others_, DosNameKey(target_base));
  for (auto other = found.first; other != found.second; ++other)
    entries.push_back(other->second);
  return entries;
}

CopyPlan PlanCopies(const std::vector<DirectoryEntry>& listing,
                    const std::string& search_name,
                    const std::string& target_base) {
  const TargetNamesThere names(listing, target_base);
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
      // An old copy spelt in another case is replaced, never kept beside a
      // new one: one spelling of a DOS name remains.
      if (const std::string* existing = names.ExistingSpelling(
              member.target, DosNameKey(member.target))) {
        member.target = *existing;
        member.target_exists = true;
      }
    }
    plan.push_back(std::move(member));
  }
  const std::vector<bool> twin = TwinTargets(plan);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    PlannedMember& member = plan[i];
    if (twin[i]) {
      member.decision = MemberDecision::kTwinTarget;
    } else if (!member.target.empty() &&
               IsMemberName(member.target, search_name) &&
               member.target != member.source) {
      // A member that is its own target, under its own name, is the one
      // case where a target names a member: the copy is then skipped as
      // onto itself.
      member.decision = MemberDecision::kTargetIsMember;
    }
  }
  return plan;
}

}  // namespace kepstamp
