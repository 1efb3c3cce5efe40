// The real dates around a day: the days before and after it, and the
// period ends that came last and come next.
#include "calendar/period_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// Month and day are not padded with zeros. The number after the slash is the weekday, from 1 for
// Sunday to 7 for Saturday, so each comparison also checks that the weekday moved along with the
// date.
std::string Ymd(const std::optional<DateTime>& date) {
  if (!date) return "none";
  return std::to_string(date->year) + "-" + std::to_string(date->month) + "-" +
         std::to_string(date->day) + "/" + std::to_string(date->weekday);
}

TEST(AddDays, CrossesMonthsYearsAndRealLeapDays) {
  EXPECT_EQ(Ymd(AddDays(Date(1995, 1, 31), 1)), "1995-2-1/4");
  EXPECT_EQ(Ymd(AddDays(Date(1995, 1, 1), -1)), "1994-12-31/7");
  EXPECT_EQ(Ymd(AddDays(Date(1996, 3, 1), -1)), "1996-2-29/5");
  // A century year is a leap year only when 400 divides it, so 1900 has no 29 February here and
  // 2000 has one. The monthly period ends below count February 1900 differently.
  EXPECT_EQ(Ymd(AddDays(Date(1900, 3, 1), -1)), "1900-2-28/4");
  EXPECT_EQ(Ymd(AddDays(Date(2000, 2, 28), 1)), "2000-2-29/3");
}

// The result is the second time less the first, so it is negative when the second is earlier: from
// midnight on 1 February back to 23:00 on 31 January is -3600.
TEST(SecondsBetween, AsTheDatesAndTimesOfDayCountThem) {
  EXPECT_EQ(SecondsBetween(Date(1995, 1, 31, 12), Date(1995, 1, 31, 15)),
            3 * 3600);
  EXPECT_EQ(SecondsBetween(Date(1995, 2, 1, 0), Date(1995, 1, 31, 23)), -3600);
  EXPECT_EQ(SecondsBetween(Date(1996, 2, 28, 12), Date(1996, 3, 1, 12)),
            2 * 86400);
}

// Today never counts, even when a period closes on it: 31 January gives 31 December, and a
// Saturday gives the Saturday a week before.
TEST(PreviousPeriodEnd, LatestClosingDateBeforeToday) {
  struct Case {
    Period period;
    DateTime today;
    std::string previous;
  };
  const Case cases[] = {
      {Period::kMonthly, Date(1995, 2, 1), "1995-1-31/3"},   // first of a month
      {Period::kMonthly, Date(1995, 1, 1), "1994-12-31/7"},  // 1 January
      {Period::kMonthly, Date(1995, 1, 31),
       "1994-12-31/7"},  // a month end itself
      {Period::kMonthly, Date(1996, 3, 1), "1996-2-29/5"},  // leap year
      {Period::kMonthly, Date(1995, 3, 1), "1995-2-28/3"},  // common year
      // The program's February of 1900 has 29 days, so none ended.
      {Period::kMonthly, Date(1900, 3, 1), "1900-1-31/4"},
      {Period::kWeekly, Date(1995, 1, 29), "1995-1-28/7"},  // a Sunday
      {Period::kWeekly, Date(1995, 1, 28), "1995-1-21/7"},  // a Saturday
      {Period::kWeekly, Date(1995, 1, 1), "1994-12-31/7"},
      {Period::kDaily, Date(1995, 1, 1), "1994-12-31/7"},
      {Period::kDaily, Date(1996, 3, 1), "1996-2-29/5"},
      {Period::kNone, Date(1995, 2, 1), "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ymd(PreviousPeriodEnd(c.period, c.today)), c.previous)
        << static_cast<int>(c.period) << " " << Ymd(c.today);
}

// Unlike the previous end, the next one may be today. On 31 January 1995 this gives that same day
// while PreviousPeriodEnd gives 31 December, so the two never return the same date for one day.
TEST(NextPeriodEnd, FirstClosingDateFromToday) {
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kMonthly, Date(1995, 1, 30))),
            "1995-1-31/3");
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kMonthly, Date(1995, 1, 31))),
            "1995-1-31/3");
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kMonthly, Date(1996, 2, 1))),
            "1996-2-29/5");
  // From a Sunday the closing Saturday is six days on, here across the end of the month.
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kWeekly, Date(1995, 1, 29))),
            "1995-2-4/7");
  // Each day closes its own daily period, so the answer is the day passed in.
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kDaily, Date(1995, 1, 29))),
            "1995-1-29/1");
  EXPECT_EQ(Ymd(NextPeriodEnd(Period::kNone, Date(1995, 1, 29))), "none");
}

}  // namespace
}  // namespace kepstamp
