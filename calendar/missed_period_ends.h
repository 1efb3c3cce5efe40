// The period ends a catch-up makes copies for: those a set missed while its
// machine was off, after its last copy that the log records and before
// today, and the last copy itself again when it was taken early in its day.
#ifndef KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_
#define KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_

#include <optional>
#include <string>
#include <vector>

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// How far back a catch-up reaches: a year, leap day included.
inline constexpr int kCatchUpDays = 366;

// A period end that the set missed, and the target base of its copies.
struct MissedPeriodEnd {
  DateTime date;
  std::string target_base;
};

// The period ends after last_copy (the set's last copy, as its log records
// it) and before today, oldest first, at most those of the last
// kCatchUpDays days and none before 1753; with no last copy known, only
// the last period end before today. Of two that share their name (the
// weekly name repeats about once a year), only the later; on a day that
// closes the period, none that shares today's name: a normal run on both
// days would have left the later copies.
std::vector<MissedPeriodEnd> MissedPeriodEnds(
    const std::string& search_name, Period period, const DateTime& today,
    const std::optional<DateTime>& last_copy);

// The set's last copy, as its log records it.
struct LastCopy {
  DateTime period_end;  // the latest period end that a line records
  // The date and the minute of the newest line that records it, when its
  // time could be read.
  std::optional<DateTime> recorded_at;
};

enum class CatchUpKind {
  kMissed,      // a period end the set has no copy of
  kCompletion,  // the last copy, taken early in its day, to be completed
};

struct CatchUpEnd {
  DateTime date;
  std::string target_base;
  CatchUpKind kind = CatchUpKind::kMissed;
  // Its copies may replace those of the set's last copy where they are the
  // set's own: those of a completion, and those of a missed end that takes
  // the last copy's names (the weekly repeat), as a normal run on that day
  // would have; never where another set's copies take the same names.
  bool replaces_own_copies = false;
};

// Every period end a catch-up makes copies for, oldest first: the missed
// ones (MissedPeriodEnds), and before them the set's last copy when its
// newest line was written on that period end's own day (a run at boot, a
// machine off before the evening's job), so that what changed or appeared
// later that day gets its copy, unless a later period end of the same name
// has passed since. Copies there are replaced only where no other set
// shares their names (names_shared: the log has a line of another set whose
// copies take names of this set's form). With at_most (a run with /K:n
// keeps the copies of n period ends), only the last at_most missed ones:
// older ones would be removed at once.
std::vector<CatchUpEnd> CatchUpEnds(const std::string& search_name,
                                    Period period, const DateTime& today,
                                    const std::optional<LastCopy>& last_copy,
                                    bool names_shared, int at_most = 0);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_MISSED_PERIOD_ENDS_H_
