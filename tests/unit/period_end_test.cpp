// Whether a day closes the period.
#include "calendar/period_end.h"

#include <gtest/gtest.h>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// Runs DecidePeriodEnd over a table of periods and dates and compares each answer with the row's
// own. A row needs no other state, so a new rule is covered by adding a row.
TEST(DecidePeriodEnd, MonthEndsSaturdaysEveryDayOrNever) {
  struct Case {
    Period period;
    DateTime when;
    bool due;
  };
  // 28 January 1995 was a Saturday, so the weekly rows take it with the Friday before and the
  // Sunday after.
  const Case cases[] = {
      {Period::kMonthly, Date(1995, 1, 31), true},
      {Period::kMonthly, Date(1995, 1, 30), false},
      {Period::kMonthly, Date(1995, 4, 30), true},
      {Period::kMonthly, Date(1995, 2, 28), true},
      {Period::kMonthly, Date(1996, 2, 28), false},
      {Period::kMonthly, Date(1996, 2, 29), true},
      {Period::kMonthly, Date(2100, 2, 28), false},
      {Period::kMonthly, Date(1995, 12, 31), true},
      {Period::kWeekly, Date(1995, 1, 28), true},
      {Period::kWeekly, Date(1995, 1, 27), false},
      {Period::kWeekly, Date(1995, 1, 29), false},
      {Period::kDaily, Date(1995, 1, 30), true},
      {Period::kDaily, Date(1995, 1, 31), true},
      {Period::kNone, Date(1995, 1, 31), false},
      {Period::kNone, Date(1995, 1, 28), false},
  };
  // Rows have no label, so a failure prints the period's number and the date to tell which one it
  // was.
  for (const Case& c : cases)
    EXPECT_EQ(DecidePeriodEnd(c.period, c.when), c.due)
        << static_cast<int>(c.period) << " " << c.when.year << "-"
        << c.when.month << "-" << c.when.day;
}

}  // namespace
}  // namespace kepstamp
