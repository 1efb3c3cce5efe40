// The period end a log line records.
#include "calendar/recorded_period_end.h"

#include <algorithm>

#include "calendar/calendar_rules.h"
#include "calendar/missed_period_ends.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

bool ByName(const std::pair<std::string, DateTime>& a,
            const std::pair<std::string, DateTime>& b) {
  return a.first < b.first;
}

}  // namespace

RecordablePeriodEnds::RecordablePeriodEnds(const std::string& search_name,
                                           Period period,
                                           const DateTime& today) {
  if (period == Period::kNone) return;
  // Day by day, asking the decision itself, so that a period end is exactly
  // a day on which a copying run happens.
  DateTime day = AddDays(today, -2 * kCatchUpDays);
  for (; !EarlierDay(today, day); day = AddDays(day, 1)) {
    if (DecidePeriodEnd(period, day))
      ends_.emplace_back(DosNameKey(BuildTargetBase(search_name, period, day)),
                         day);
  }
  std::stable_sort(ends_.begin(), ends_.end(), ByName);
}

std::optional<DateTime> RecordablePeriodEnds::RecordedBy(
    std::string_view target_base, const DateTime& line_date) const {
  const std::pair<std::string, DateTime> key{DosNameKey(target_base), {}};
  const auto [first, last] =
      std::equal_range(ends_.begin(), ends_.end(), key, ByName);
  const DateTime earliest = AddDays(line_date, -kCatchUpDays);
  std::optional<DateTime> recorded;
  for (auto end = first; end != last; ++end) {
    if (EarlierDay(line_date, end->second) || EarlierDay(end->second, earliest))
      continue;
    recorded = end->second;  // the names come oldest first
  }
  return recorded;
}

}  // namespace kepstamp
