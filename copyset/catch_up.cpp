// The exact catch-up plan.
#include "copyset/catch_up.h"

#include "core/modified_before.h"

namespace kepstamp {
namespace {

constexpr std::int64_t kMinute = 60;

}  // namespace

CatchUpDecision DecideCatchUp(const std::optional<FileStamp>& member,
                              bool target_exists,
                              const std::optional<FileStamp>& target,
                              const CatchUpPeriod& period) {
  // A member whose time cannot be read is not known to be unchanged.
  if (!member || !ModifiedBefore(member->modified, period.closed_at))
    return CatchUpDecision::kChangedAfter;
  const bool made_from_it = target_exists && target && *target == *member;
  // A member modified from the minute of the line that recorded the copies
  // there on may have changed after its copy was made.
  const std::optional<std::int64_t>& line = period.recorded_line;
  const bool changed_since_line =
      line && !ModifiedBefore(member->modified, *line);
  if (period.kind == CatchUpKind::kCompletion && line && !changed_since_line)
    return made_from_it ? CatchUpDecision::kMadeAlready
                        : CatchUpDecision::kUnchangedSinceCopy;
  if (!target_exists) return CatchUpDecision::kMake;
  if (made_from_it) return CatchUpDecision::kMadeAlready;
  // A copy keeps its member's modification time, so a copy that the line's
  // run made was not modified after the line's minute.
  if (period.replaces_own_copies && changed_since_line && target &&
      ModifiedBefore(target->modified, *line + kMinute))
    return CatchUpDecision::kMakeAgain;
  return CatchUpDecision::kTargetExists;
}

CatchUpPlan PlanCatchUp(const CatchUpPeriod& period,
                        const CopyPlan& period_plan,
                        const std::vector<std::optional<FileStamp>>& members,
                        const std::vector<std::optional<FileStamp>>& targets) {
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
          i < members.size() ? members[i] : std::nullopt, member.target_exists,
          i < targets.size() ? targets[i] : std::nullopt, period);
    }
    catch_up.copies.push_back(std::move(copy));
  }
  return catch_up;
}

bool CopiesAllThere(const CatchUpPlan& plan) {
  bool one_there = false;
  for (const CatchUpCopy& copy : plan.copies) {
    if (copy.decision == CatchUpDecision::kMadeAlready)
      one_there = true;
    else if (copy.decision != CatchUpDecision::kChangedAfter)
      return false;
  }
  return one_there;
}

bool RecordedWithoutCopies(const CatchUpPlan& plan) {
  return plan.period.kind == CatchUpKind::kMissed && CopiesAllThere(plan);
}

}  // namespace kepstamp
