// The oracle's plan.
#include "tests/fuzz/oracle_plan.h"

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {

// Both fates come out of PlanFor. They are the ones the preview treats as making the whole copying
// day fail, not merely leaving a member out.
bool Refused(Fate fate) {
  return fate == Fate::kTwin || fate == Fate::kTargetIsMember;
}

// kChangedAfter and kCopy have no words here: the first needs the day, which CatchUpLines adds
// itself, and the second shows its target instead.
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
    case Fate::kMadeAlready:
      return "made already, from the member as it is";
    case Fate::kMakeAgain:
      return "to be made again, changed after its copy";
    case Fate::kUnchanged:
      return "unchanged since its copy";
    case Fate::kChangedAfter:
    case Fate::kCopy:
      break;
  }
  return "";
}

// The maps take in the whole directory, not the members alone, because a target can meet any file.
// members_ keeps the listing's order, and the plans index into it.
Names::Names(const std::vector<Listed>& listing, const std::string& search_name)
    : search_name_(search_name) {
  for (const Listed& entry : listing) {
    spellings_[Upper(entry.name)].insert(entry.name);
    // emplace leaves an earlier entry alone: of "sale.001" and then "SALE.001" the first stays
    // "sale.001".
    first_.emplace(Upper(entry.name), entry.name);
    by_name_.emplace(entry.name, entry);
    if (IsMember(entry.name, search_name)) members_.push_back(entry);
  }
}

std::vector<MemberFate> Names::PlanFor(const std::string& base) const {
  std::set<std::string> targets_taken;  // upper-cased
  std::vector<MemberFate> plan;
  for (const Listed& entry : members_) {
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
      const auto there = spellings_.find(key);
      // A file there under the exact spelling keeps the target as built. With other spellings
      // alone, the target takes the one listed first, so that by_name_ can find it later.
      if (there != spellings_.end() && !there->second.count(fate.target))
        fate.target = first_.at(key);
      // The upper-cased target is entered whatever fate follows, so the first member in order
      // keeps it and later ones are twins: SALE.use, then SALE.USE. A member that is its own
      // target is not refused.
      if (!targets_taken.insert(key).second)
        fate.fate = Fate::kTwin;
      else if (IsMember(fate.target, search_name_) && fate.target != entry.name)
        fate.fate = Fate::kTargetIsMember;
    }
    plan.push_back(fate);
  }
  return plan;
}

// Starts from PlanFor under the same base and refines its kCopy entries. Refused members pass
// through as they are, and members that are not copied are dropped.
std::vector<MemberFate> Names::CatchUpPlanFor(
    const std::string& base, std::int64_t closed_at, bool completion,
    bool replaces_own, std::optional<std::int64_t> line) const {
  std::vector<MemberFate> plan;
  const std::vector<MemberFate> today = PlanFor(base);
  // PlanFor gives one fate for each member in order, so today[i] belongs to members_[i]. The
  // shorter plan built here has no such match.
  for (std::size_t i = 0; i < today.size(); ++i) {
    MemberFate fate = today[i];
    if (fate.fate == Fate::kNotRegular || fate.fate == Fate::kNotCopied ||
        fate.fate == Fate::kNoPeriod)
      continue;
    if (fate.fate == Fate::kCopy) {
      const Listed& member = members_[i];
      const bool there = spellings_.count(Upper(fate.target)) != 0;
      const auto file = by_name_.find(fate.target);
      const bool stamp_known = there && file != by_name_.end() &&
                               file->second.regular && file->second.modified;
      const bool as_it_is = stamp_known && member.modified &&
                            *file->second.modified == *member.modified &&
                            file->second.size == member.size;
      const bool since_line =
          line && member.modified && *member.modified >= *line;
      // The order decides. A member without a readable time, or modified exactly at closed_at,
      // counts as changed after. A completion then settles members older than its line, even when
      // no copy is there. The 60 seconds cover the line's minute: with line at 1200, a copy
      // stamped 1259 is still the set's own, and one stamped 1260 stays.
      if (!member.modified || *member.modified >= closed_at)
        fate.fate = Fate::kChangedAfter;
      else if (completion && line && !since_line)
        fate.fate = as_it_is ? Fate::kMadeAlready : Fate::kUnchanged;
      else if (!there)
        fate.fate = Fate::kCopy;
      else if (as_it_is)
        fate.fate = Fate::kMadeAlready;
      else if (replaces_own && since_line && stamp_known &&
               *file->second.modified < *line + 60)
        fate.fate = Fate::kMakeAgain;
      else
        fate.fate = Fate::kCopyExists;
    }
    plan.push_back(fate);
  }
  return plan;
}

}  // namespace kepstamp::fuzz::oracle
