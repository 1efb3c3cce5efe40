// The exact catch-up of a missed period end: the copies that the last
// period end before today should have made, for the members whose content
// is still what it was then.
#ifndef KEPSTAMP_COPYSET_CATCH_UP_H_
#define KEPSTAMP_COPYSET_CATCH_UP_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/date_time.h"
#include "copyset/copy_plan.h"
#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

enum class CatchUpDecision {
  kMake,          // no copy of that period yet, and the member is unchanged
  kTargetExists,  // a copy of that name is there: never overwritten
  kChangedAfter,  // modified after the period closed: its content is not
                  // the period-end content any more
};

struct CatchUpCopy {
  std::string source;
  std::string target;
  CatchUpDecision decision = CatchUpDecision::kMake;
};

struct CatchUpPlan {
  DateTime period_end;              // the last date before today that closed
  std::string target_base;          // the name that date's copies have
  std::int64_t closed_at = 0;       // the end of that day, local time
  std::vector<CatchUpCopy> copies;  // one per qualifying member, in order
  Failure failure;                  // the directory could not be read
};

CatchUpDecision DecideCatchUp(bool target_exists,
                              std::optional<std::int64_t> modified,
                              std::int64_t closed_at);

// Plans the catch-up of the last period end before today for the members of
// a copy plan; none for a code that selects no period.
std::optional<CatchUpPlan> PlanCatchUp(System& system,
                                       const std::string& search_name,
                                       const std::string& period_code,
                                       const DateTime& today,
                                       const CopyPlan& plan);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_CATCH_UP_H_
