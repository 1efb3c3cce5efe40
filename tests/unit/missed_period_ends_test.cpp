// The period ends a catch-up makes up for.
#include "calendar/missed_period_ends.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

std::string Days(const std::vector<MissedPeriodEnd>& ends) {
  std::string text;
  for (const MissedPeriodEnd& end : ends)
    text += (text.empty() ? "" : " ") + std::to_string(end.date.month) + "/" +
            std::to_string(end.date.day) + "/" +
            std::to_string(end.date.year % 100);
  return text;
}

std::string Bases(const std::vector<MissedPeriodEnd>& ends) {
  std::string text;
  for (const MissedPeriodEnd& end : ends)
    text += (text.empty() ? "" : " ") + end.target_base;
  return text;
}

TEST(MissedPeriodEnds, EveryEndAfterTheLastRunAndBeforeToday) {
  struct Case {
    Period period;
    DateTime today;
    std::optional<DateTime> last_run;
    std::string ends;
  };
  const Case cases[] = {
      // A monthly set last copied on 31 October, run on 1 February.
      {Period::kMonthly, Date(1995, 2, 1), Date(1994, 10, 31),
       "11/30/94 12/31/94 1/31/95"},
      // Its line written by a catch-up on 1 November: October is done.
      {Period::kMonthly, Date(1995, 2, 1), Date(1994, 11, 1),
       "11/30/94 12/31/94 1/31/95"},
      {Period::kMonthly, Date(1995, 2, 1), Date(1995, 1, 31), ""},
      {Period::kMonthly, Date(1995, 2, 1), Date(1995, 2, 1), ""},
      // A line after today: the clock was ahead then, or is set back now.
      {Period::kDaily, Date(1995, 2, 1), Date(1995, 2, 5), ""},
      // No line for the set: the last period end alone, as ever.
      {Period::kMonthly, Date(1995, 2, 1), std::nullopt, "1/31/95"},
      {Period::kNone, Date(1995, 2, 1), std::nullopt, ""},
      {Period::kNone, Date(1995, 2, 1), Date(1994, 10, 31), ""},
      // A daily set off from 20 December to 5 January.
      {Period::kDaily, Date(1995, 1, 5), Date(1994, 12, 19),
       "12/20/94 12/21/94 12/22/94 12/23/94 12/24/94 12/25/94 12/26/94 "
       "12/27/94 12/28/94 12/29/94 12/30/94 12/31/94 1/1/95 1/2/95 1/3/95 "
       "1/4/95"},
      // A weekly set: 28 March and 4 April 2026 share week 13; the later
      // stays.
      {Period::kWeekly, Date(2026, 4, 8), Date(2026, 3, 20), "3/21/26 4/4/26"},
      // The two-digit years across 1999 and 2000.
      {Period::kMonthly, Date(2000, 2, 1), Date(1999, 11, 30),
       "12/31/99 1/31/0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Days(MissedPeriodEnds("SALES", c.period, c.today, c.last_run)),
              c.ends)
        << Days({{c.today, ""}});
}

TEST(MissedPeriodEnds, EachWithTheBaseOfItsCopies) {
  EXPECT_EQ(Bases(MissedPeriodEnds("SALES", Period::kMonthly, Date(1995, 2, 1),
                                   Date(1994, 11, 30))),
            "SALE1294 SALE0195");
  // The weekly name that repeats is the later end's.
  EXPECT_EQ(Bases(MissedPeriodEnds("SALES", Period::kWeekly, Date(2026, 4, 8),
                                   Date(2026, 3, 20))),
            "SAL1226w SAL1326w");
  EXPECT_EQ(Bases(MissedPeriodEnds("SALES", Period::kDaily, Date(1995, 2, 1),
                                   std::nullopt)),
            "SS013195");
}

TEST(MissedPeriodEnds, AtMostTheLastYear) {
  // Two years off: the ends of the last 366 days only.
  const std::vector<MissedPeriodEnd> monthly = MissedPeriodEnds(
      "SALES", Period::kMonthly, Date(1997, 2, 1), Date(1995, 1, 31));
  EXPECT_EQ(Days({monthly.front(), monthly.back()}), "2/29/96 1/31/97");
  EXPECT_EQ(monthly.size(), 12u);
  const std::vector<MissedPeriodEnd> daily = MissedPeriodEnds(
      "SALES", Period::kDaily, Date(1997, 2, 1), Date(1990, 1, 1));
  EXPECT_EQ(daily.size(), 366u);
  EXPECT_EQ(Days({daily.front(), daily.back()}), "2/1/96 1/31/97");
}

}  // namespace
}  // namespace kepstamp
