// Whether a day closes the period.
#include "calendar/period_end.h"

#include "calendar/calendar_rules.h"

namespace kepstamp {

bool DecidePeriodEnd(const std::string& period_code, const DateTime& today) {
  constexpr int kSaturday = 7;
  if (period_code == "D") return true;
  if (period_code == "W") return today.weekday == kSaturday;
  if (period_code == "M")
    return today.day == DaysInMonth(today.month, today.year);
  return false;
}

}  // namespace kepstamp
