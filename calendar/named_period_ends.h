// Which period end of a set a copy's base names, for the removal of old
// copies (/K:n): the base's date read back, its two-digit year against
// today.
#ifndef KEPSTAMP_CALENDAR_NAMED_PERIOD_ENDS_H_
#define KEPSTAMP_CALENDAR_NAMED_PERIOD_ENDS_H_

#include <optional>
#include <string>
#include <string_view>

#include "calendar/period.h"
#include "calendar/target_base.h"
#include "core/date_time.h"

namespace kepstamp {

// The period ends of one set and period up to today, asked for each name
// of a directory.
class NamedPeriodEnds {
 public:
  NamedPeriodEnds(const std::string& search_name, Period period,
                  const DateTime& today);

  // The period end whose copies take the base (case-blind): the latest
  // one not after today with that base, read as its two-digit year says
  // (the latest such year whose period end is not after today); none when
  // the base is no target base of the set's period, or when its year would
  // be more than kTwoDigitYearsBack years back, which counts as after
  // today (two_digit_year.h).
  std::optional<DateTime> NamedBy(std::string_view base) const;

 private:
  // The period end of that date part in one year, the latest not after
  // today; none when that year has none.
  std::optional<DateTime> InYear(std::string_view date_part, int year) const;

  Period period_;
  DateTime today_;
  TargetBaseForm form_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_NAMED_PERIOD_ENDS_H_
