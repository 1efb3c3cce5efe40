// The weekly name that two Saturdays in a row share.
#include "calendar/repeated_weekly_name.h"

#include "calendar/period.h"
#include "calendar/period_dates.h"
#include "calendar/target_base.h"

namespace kepstamp {

std::optional<DateTime> EarlierSaturdayOfTheSameName(const DateTime& saturday) {
  const DateTime earlier = AddDays(saturday, -7);
  // The name without a search name is the period's part of it alone.
  if (BuildTargetBase("", Period::kWeekly, earlier) !=
      BuildTargetBase("", Period::kWeekly, saturday))
    return std::nullopt;
  return earlier;
}

}  // namespace kepstamp
