// The period end a log line's copy name records.
#include "calendar/recorded_period_end.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

std::string Recorded(const RecordablePeriodEnds& ends, const std::string& base,
                     const DateTime& line_date) {
  const std::optional<DateTime> end = ends.RecordedBy(base, line_date);
  if (!end) return "nothing";
  return std::to_string(end->month) + "/" + std::to_string(end->day) + "/" +
         std::to_string(end->year);
}

TEST(RecordablePeriodEnds, TheLatestPeriodEndOfThatNameNotAfterTheLine) {
  const DateTime today = Date(1995, 2, 1);
  const RecordablePeriodEnds monthly("SALES", Period::kMonthly, today);
  struct Case {
    std::string base;
    DateTime line_date;
    std::string recorded;
  };
  const Case cases[] = {
      {"SALE0195", Date(1995, 1, 31), "1/31/1995"},  // its own day
      {"SALE1194", Date(1995, 2, 1), "11/30/1994"},  // a caught-up period
      {"sale1194", Date(1995, 2, 1), "11/30/1994"},  // in any case
      {"SALE0195", Date(1995, 1, 15), "nothing"},    // before that period end
      {"SALE0194", Date(1995, 1, 31), "1/31/1994"},  // a year back
      {"SALE1293", Date(1995, 1, 31), "nothing"},    // more than a year back
      {"STOC0195", Date(1995, 1, 31), "nothing"},    // another set's name
  };
  for (const Case& c : cases)
    EXPECT_EQ(Recorded(monthly, c.base, c.line_date), c.recorded) << c.base;

  const RecordablePeriodEnds daily("SALES", Period::kDaily, today);
  EXPECT_EQ(Recorded(daily, "SS013195", Date(1995, 2, 1)), "1/31/1995");
  EXPECT_EQ(Recorded(daily, "SS020195", Date(1995, 2, 1)), "2/1/1995");
  EXPECT_EQ(Recorded(daily, "SS020295", Date(1995, 2, 1)), "nothing");

  // Week 13 of 2026 is the name of 28 March and of 4 April: a line of
  // 4 April records the later, one of 1 April the earlier.
  const RecordablePeriodEnds weekly("SALES", Period::kWeekly, Date(2026, 4, 8));
  EXPECT_EQ(Recorded(weekly, "SAL1326w", Date(2026, 4, 4)), "4/4/2026");
  EXPECT_EQ(Recorded(weekly, "SAL1326w", Date(2026, 4, 1)), "3/28/2026");

  // No period: no line records anything.
  EXPECT_EQ(Recorded(RecordablePeriodEnds(), "SALE0195", Date(1995, 1, 31)),
            "nothing");
}

}  // namespace
}  // namespace kepstamp
