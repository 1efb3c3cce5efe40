// The exact catch-up of a missed period end: the copies that the last
// period end before today should have made, for the members whose content
// is still what it was then.
#ifndef KEPSTAMP_COPYSET_CATCH_UP_H_
#define KEPSTAMP_COPYSET_CATCH_UP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "copyset/copy_plan.h"
#include "core/date_time.h"

namespace kepstamp {

enum class CatchUpDecision {
  kMake,          // no copy of that period yet, and the member is unchanged
  kTargetExists,  // a copy of that name is there: never overwritten
  kChangedAfter,  // modified after the period closed: its content is not
                  // the period-end content any more
  kRefused,       // the period's plan refuses it, as a normal run would: a
                  // failed copy
};

struct CatchUpCopy {
  std::string source;
  std::string target;
  CatchUpDecision decision = CatchUpDecision::kMake;
  // With kRefused, the plan's reason (a twin, a target that is a member).
  MemberDecision refusal = MemberDecision::kCopy;
  // The member's place in the period's plan, which is its place in every
  // plan of the run: each lists the set's members in the listing's order.
  std::size_t member = 0;
};

// A period end that is caught up: one the set missed, as its log tells.
struct CatchUpPeriod {
  DateTime period_end;         // a date before today that closed the period
  std::string target_base;     // the name that date's copies have
  std::int64_t closed_at = 0;  // the end of that day, local time
};

struct CatchUpPlan {
  CatchUpPeriod period;
  std::vector<CatchUpCopy> copies;  // one per qualifying member, in order
};

CatchUpDecision DecideCatchUp(bool target_exists,
                              std::optional<std::int64_t> modified,
                              std::int64_t closed_at);

// The catch-up of a period, one copy per qualifying member of period_plan:
// the plan of the run's listing under the period's target base
// (PlanCopies), so that its refusals hold for the caught-up period too. The
// catch-up's own decisions come on top for the members that plan copies;
// modified holds, for each entry of the plan, when that member was last
// changed (none when that is not known).
CatchUpPlan PlanCatchUp(
    const CatchUpPeriod& period, const CopyPlan& period_plan,
    const std::vector<std::optional<std::int64_t>>& modified);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_CATCH_UP_H_
