// The oracle's missed period ends, written plainly from the README: a walk
// over the days before today.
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
};

// The period ends after the day of the set's last line and before today,
// at most those of the last 366 days and none before 1753; with no line
// (no log, none there, or a log that cannot be read) only the last period
// end before today; none when the line is dated after today. Of two that
// share their name only the later, and on a day that closes the period
// none that shares today's name. Oldest first.
std::vector<MissedEnd> MissedPeriodEnds(const std::string& search_name,
                                        Period period, const Day& today,
                                        const History& history);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_CATCH_UP_H_
