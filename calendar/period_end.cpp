// Whether a day closes the period.
#include "calendar/period_end.h"

#include "calendar/calendar_rules.h"

namespace kepstamp {

// Answers from the date's stored fields alone, so a weekly caller must have set weekday to match
// the date.
bool DecidePeriodEnd(Period period, const DateTime& today) {
  // Weekdays count from Sunday as 1.
  constexpr int kSaturday = 7;
  switch (period) {
    case Period::kDaily:
      return true;
    case Period::kWeekly:
      return today.weekday == kSaturday;
    case Period::kMonthly:
      // 28 February 1900 is refused, as DaysInMonth gives 29 there.
      return today.day == DaysInMonth(today.month, today.year);
    case Period::kNone:
      break;
  }
  return false;
}

}  // namespace kepstamp
