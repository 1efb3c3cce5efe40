// The oracle's period ends to catch up, written plainly from the README: a
// walk over the days before today.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_CATCH_UP_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_CATCH_UP_H_

#include <string>
#include <vector>

#include "tests/fuzz/oracle_calendar.h"
#include "tests/fuzz/oracle_log.h"

namespace kepstamp::fuzz::oracle {

// How far back the catch-up reaches: the period ends of the last 366 days.
inline constexpr int kCatchUpDays = 366;

struct MissedEnd {
  Day day;
  std::string base;
  // The set's last copy, taken early in its day, completed; else missed.
  bool completion = false;
  // Its copies may replace the set's own copies there (those not modified
  // after the minute of the line that recorded them).
  bool replaces_own = false;
};

// The period ends after the set's last copy and before today, at most
// those of the last 366 days and none before 1753; with no line that
// records one (no log, none there, or none in its window), only the last
// period end before today. Of two that share their name only the later,
// and on a day that closes the period none that shares today's name. A
// missed one whose name is the last copy's replaces the set's own copies,
// unless another set's line names copies of the set's form. Before them,
// the last copy itself when its newest line was written on its own day,
// to be completed, unless a period end of its name followed it. Oldest
// first.
std::vector<MissedEnd> MissedPeriodEnds(const std::string& search_name,
                                        Period period, const Day& today,
                                        const History& history);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_CATCH_UP_H_
