// The oracle's plan.
#include "tests/fuzz/oracle_plan.h"

#include <map>
#include <set>

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {

bool Refused(Fate fate) {
  return fate == Fate::kTwin || fate == Fate::kTargetIsMember;
}

const char* FateWords(Fate fate) {
  switch (fate) {
    case Fate::kNotRegular:
      return "not a regular file";
    case Fate::kNotCopied:
      return "extension neither three digits nor USE or LOG";
    case Fate::kNoPeriod:
      return "no period";
    case Fate::kTwin:
      return "another member has the same target";
    case Fate::kTargetIsMember:
      return "the target is another member of the file set";
    case Fate::kCopyExists:
      return "a copy of that name exists";
    case Fate::kChangedAfter:
    case Fate::kCopy:
      break;
  }
  return "";
}

std::vector<MemberFate> PlanFor(const std::vector<Listed>& listing,
                                const std::string& search_name,
                                const std::string& base) {
  // Each name of the directory by its upper-case form: the one spelt so,
  // or the first in directory order.
  std::map<std::string, std::set<std::string>> spellings;
  std::map<std::string, std::string> first;
  for (const Listed& entry : listing) {
    spellings[Upper(entry.name)].insert(entry.name);
    first.emplace(Upper(entry.name), entry.name);
  }
  std::set<std::string> targets_taken;  // upper-cased
  std::vector<MemberFate> plan;
  for (const Listed& entry : listing) {
    if (!IsMember(entry.name, search_name)) continue;
    MemberFate fate{entry.name, "", Fate::kCopy};
    if (!entry.regular) {
      fate.fate = Fate::kNotRegular;
    } else if (!IsCopied(entry.name)) {
      fate.fate = Fate::kNotCopied;
    } else if (base.empty()) {
      fate.fate = Fate::kNoPeriod;
    } else {
      fate.target = TargetName(base, entry.name);
      const std::string key = Upper(fate.target);
      if (spellings.count(key) && !spellings[key].count(fate.target))
        fate.target = first[key];
      if (!targets_taken.insert(key).second)
        fate.fate = Fate::kTwin;
      else if (IsMember(fate.target, search_name) && fate.target != entry.name)
        fate.fate = Fate::kTargetIsMember;
    }
    plan.push_back(fate);
  }
  return plan;
}

std::vector<MemberFate> CatchUpPlanFor(const std::vector<Listed>& listing,
                                       const std::string& search_name,
                                       const std::string& base,
                                       std::int64_t closed_at) {
  std::set<std::string> names;  // upper-cased
  std::map<std::string, std::optional<std::int64_t>> modified;
  for (const Listed& entry : listing) {
    names.insert(Upper(entry.name));
    modified.emplace(entry.name, entry.modified);
  }
  std::vector<MemberFate> plan;
  for (MemberFate fate : PlanFor(listing, search_name, base)) {
    if (fate.fate == Fate::kNotRegular || fate.fate == Fate::kNotCopied ||
        fate.fate == Fate::kNoPeriod)
      continue;
    if (fate.fate == Fate::kCopy) {
      const std::optional<std::int64_t>& time = modified[fate.member];
      if (names.count(Upper(fate.target)))
        fate.fate = Fate::kCopyExists;
      else if (!time || *time >= closed_at)
        fate.fate = Fate::kChangedAfter;
    }
    plan.push_back(fate);
  }
  return plan;
}

}  // namespace kepstamp::fuzz::oracle
