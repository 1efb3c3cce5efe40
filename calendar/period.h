// The period a file set is kept for, as the command line chose it.
#ifndef KEPSTAMP_CALENDAR_PERIOD_H_
#define KEPSTAMP_CALENDAR_PERIOD_H_

namespace kepstamp {

// kNone comes from an option word that names no period (/X): such a run
// searches the set and copies nothing, on any day.
enum class Period { kNone, kDaily, kWeekly, kMonthly };

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_PERIOD_H_
