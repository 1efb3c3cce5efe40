// The exact catch-up plan.
#include "copyset/catch_up.h"

#include "copyset/dos_name.h"
#include "copyset/member_rules.h"

namespace kepstamp {

CatchUpDecision DecideCatchUp(bool target_exists,
                              std::optional<std::int64_t> modified,
                              std::int64_t closed_at) {
  if (target_exists) return CatchUpDecision::kTargetExists;
  // A member whose time cannot be read is not known to be unchanged.
  if (!modified || *modified >= closed_at)
    return CatchUpDecision::kChangedAfter;
  return CatchUpDecision::kMake;
}

CatchUpPlan PlanCatchUp(
    const CatchUpPeriod& period, const CopyPlan& plan,
    const std::vector<std::optional<std::int64_t>>& modified,
    const std::vector<DirectoryEntry>& listing) {
  CatchUpPlan catch_up;
  catch_up.period = period;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (!Qualifies(plan[i].decision)) continue;
    CatchUpCopy copy;
    copy.source = plan[i].source;
    copy.target = TargetName(period.target_base, copy.source);
    // The copies of that period that are there already, in any case.
    bool exists = false;
    for (const DirectoryEntry& entry : listing)
      exists = exists || SameDosName(entry.name, copy.target);
    copy.decision =
        DecideCatchUp(exists, i < modified.size() ? modified[i] : std::nullopt,
                      period.closed_at);
    catch_up.copies.push_back(std::move(copy));
  }
  return catch_up;
}

}  // namespace kepstamp
