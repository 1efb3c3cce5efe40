// The exact catch-up plan.
#include "copyset/catch_up.h"

#include "core/modified_before.h"

namespace kepstamp {

CatchUpDecision DecideCatchUp(bool target_exists,
                              std::optional<std::int64_t> modified,
                              std::int64_t closed_at) {
  if (target_exists) return CatchUpDecision::kTargetExists;
  // A member whose time cannot be read is not known to be unchanged.
  if (!modified || !ModifiedBefore(*modified, closed_at))
    return CatchUpDecision::kChangedAfter;
  return CatchUpDecision::kMake;
}

CatchUpPlan PlanCatchUp(
    const CatchUpPeriod& period, const CopyPlan& period_plan,
    const std::vector<std::optional<std::int64_t>>& modified) {
  CatchUpPlan catch_up;
  catch_up.period = period;
  for (std::size_t i = 0; i < period_plan.size(); ++i) {
    const PlannedMember& member = period_plan[i];
    if (!Qualifies(member.decision)) continue;
    CatchUpCopy copy;
    copy.source = member.source;
    copy.target = member.target;
    copy.member = i;
    if (IsRefused(member.decision)) {
      copy.decision = CatchUpDecision::kRefused;
      copy.refusal = member.decision;
    } else {
      copy.decision = DecideCatchUp(
          member.target_exists,
          i < modified.size() ? modified[i] : std::nullopt, period.closed_at);
    }
    catch_up.copies.push_back(std::move(copy));
  }
  return catch_up;
}

}  // namespace kepstamp
