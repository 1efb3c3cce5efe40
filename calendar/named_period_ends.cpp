// The period ends that copies' bases name.
#include "calendar/named_period_ends.h"

#include <algorithm>

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// The date part of a base of the period: the base of a name without
// characters ("0195", "2395w", "013195").
std::string DatePart(Period period, const DateTime& day) {
  return DosNameKey(BuildTargetBase("", period, day));
}

}  // namespace

NamedPeriodEnds::NamedPeriodEnds(const std::string& search_name, Period period,
                                 const DateTime& today)
    : form_(search_name, period) {
  if (period == Period::kNone) return;
  // Day by day, as the period-end decision goes, so that a period end is
  // exactly a day on which a copying run happens; oldest first, so that the
  // latest of a name is the last one kept.
  DateTime day{today.year - kCopyYearsBack, 1, 1, 0, 0, 0, 0};
  day.weekday = DayOfWeek(day.year, day.month, day.day);
  for (; !EarlierDay(today, day); day = AddDays(day, 1)) {
    if (DecidePeriodEnd(period, day))
      ends_.emplace_back(DatePart(period, day), day);
  }
  std::stable_sort(
      ends_.begin(), ends_.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  // The last of each equal run is the latest: keep it alone.
  std::vector<std::pair<std::string, DateTime>> latest;
  for (std::size_t i = 0; i < ends_.size(); ++i) {
    if (i + 1 < ends_.size() && ends_[i + 1].first == ends_[i].first) continue;
    latest.push_back(std::move(ends_[i]));
  }
  ends_ = std::move(latest);
}

std::optional<DateTime> NamedPeriodEnds::NamedBy(std::string_view base) const {
  if (!form_.Matches(base)) return std::nullopt;
  const std::optional<std::size_t> name_part =
      DosNamePrefix(base, form_.name_part());
  if (!name_part) return std::nullopt;
  const std::string date = DosNameKey(base.substr(*name_part));
  auto found = std::lower_bound(
      ends_.begin(), ends_.end(), date,
      [](const auto& end, const std::string& key) { return end.first < key; });
  if (found == ends_.end() || found->first != date) return std::nullopt;
  return found->second;
}

}  // namespace kepstamp
