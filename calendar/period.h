// The period a file set is kept for, as the command line chose it.
#ifndef KEPSTAMP_CALENDAR_PERIOD_H_
#define KEPSTAMP_CALENDAR_PERIOD_H_

#include <string_view>

namespace kepstamp {

// kNone comes from an option word that names no period (/X): such a run
// searches the set and copies nothing, on any day.
enum class Period { kNone, kDaily, kWeekly, kMonthly };

// The period in the words the preview and the warnings use.
constexpr std::string_view PeriodName(Period period) {
  switch (period) {
    case Period::kDaily:
      return "daily";
    case Period::kWeekly:
      return "weekly";
    case Period::kMonthly:
      return "monthly";
    case Period::kNone:
      break;
  }
  return "no period";
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_PERIOD_H_
