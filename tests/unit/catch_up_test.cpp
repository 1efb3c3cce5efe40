// The option words, the period ends around a date, and the catch-up plan.
#include "copyset/catch_up.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

DateTime Date(int year, int month, int day) {
  DateTime date;
  date.year = year;
  date.month = month;
  date.day = day;
  date.hour = 9;
  date.weekday = DayOfWeek(year, month, day);
  return date;
}

std::string Ymd(const std::optional<DateTime>& date) {
  if (!date) return "none";
  return std::to_string(date->year) + "-" + std::to_string(date->month) + "-" +
         std::to_string(date->day) + "/" + std::to_string(date->weekday);
}

TEST(ExtractExtraOptions, PreviewAndCatchUpWordsAreTakenOut) {
  struct Case {
    std::string text;
    std::string name, code;
    bool preview, catch_up;
  };
  const Case cases[] = {
      {"SALES /P", "SALES", "M", true, false},
      {"SALES /W /PREVIEW", "SALES", "W", true, false},
      {"SALES/C/D", "SALES", "D", false, true},
      {"SALES /CATCHUP /P /D", "SALES", "D", true, true},
      {"SALES /PM", "SALES", "M", true, false},  // the M is the word's own
      {"/P SALES", "SALES", "M", true, false},
      {"SALES /C/W/P", "SALES", "W", true, true},
      {"SALES /X /P", "SALES", "", true, false},
      {"SALES /D", "SALES", "D", false, false},
      {"SALES /M/W/D", "SALES", "M", false, false},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandText(c.text);
    EXPECT_EQ(parsed.search_name, c.name) << c.text;
    EXPECT_EQ(parsed.period_code, c.code) << c.text;
    EXPECT_EQ(parsed.preview, c.preview) << c.text;
    EXPECT_EQ(parsed.catch_up, c.catch_up) << c.text;
    EXPECT_FALSE(parsed.stop) << c.text;
  }
  EXPECT_EQ(ExtractExtraOptions("A /PX/D /C").remaining, "A /D ");
  EXPECT_TRUE(ParseCommandText("/P").stop);  // nothing left: the syntax line
  EXPECT_EQ(ParseCommandText("SALES.DAT /P").messages.size(), 2u);
}

TEST(AddDays, CrossesMonthsYearsAndRealLeapDays) {
  EXPECT_EQ(Ymd(AddDays(Date(1995, 1, 31), 1)), "1995-2-1/4");
  EXPECT_EQ(Ymd(AddDays(Date(1995, 1, 1), -1)), "1994-12-31/7");
  EXPECT_EQ(Ymd(AddDays(Date(1996, 3, 1), -1)), "1996-2-29/5");
  EXPECT_EQ(Ymd(AddDays(Date(1900, 3, 1), -1)), "1900-2-28/4");
  EXPECT_EQ(Ymd(AddDays(Date(2000, 2, 28), 1)), "2000-2-29/3");
}

TEST(PreviousPeriodEnd, LatestClosingDateBeforeToday) {
  struct Case {
    std::string code;
    DateTime today;
    std::string previous;
  };
  const Case cases[] = {
      {"M", Date(1995, 2, 1), "1995-1-31/3"},    // first of a month
      {"M", Date(1995, 1, 1), "1994-12-31/7"},   // 1 January
      {"M", Date(1995, 1, 31), "1994-12-31/7"},  // a month end itself
      {"M", Date(1996, 3, 1), "1996-2-29/5"},    // leap year
      {"M", Date(1995, 3, 1), "1995-2-28/3"},    // common year
      // The program's February of 1900 has 29 days, so none ended.
      {"M", Date(1900, 3, 1), "1900-1-31/4"},
      {"W", Date(1995, 1, 29), "1995-1-28/7"},  // a Sunday
      {"W", Date(1995, 1, 28), "1995-1-21/7"},  // a Saturday
      {"W", Date(1995, 1, 1), "1994-12-31/7"},
      {"D", Date(1995, 1, 1), "1994-12-31/7"},
      {"D", Date(1996, 3, 1), "1996-2-29/5"},
      {"", Date(1995, 2, 1), "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ymd(PreviousPeriodEnd(c.code, c.today)), c.previous)
        << c.code << " " << Ymd(c.today);
}

TEST(NextPeriodEnd, FirstClosingDateFromToday) {
  EXPECT_EQ(Ymd(NextPeriodEnd("M", Date(1995, 1, 30))), "1995-1-31/3");
  EXPECT_EQ(Ymd(NextPeriodEnd("M", Date(1995, 1, 31))), "1995-1-31/3");
  EXPECT_EQ(Ymd(NextPeriodEnd("M", Date(1996, 2, 1))), "1996-2-29/5");
  EXPECT_EQ(Ymd(NextPeriodEnd("W", Date(1995, 1, 29))), "1995-2-4/7");
  EXPECT_EQ(Ymd(NextPeriodEnd("D", Date(1995, 1, 29))), "1995-1-29/1");
  EXPECT_EQ(Ymd(NextPeriodEnd("X", Date(1995, 1, 29))), "none");
}

TEST(DecideCatchUp, NeverOverACopyNeverFromAChangedMember) {
  const std::int64_t closed = 1000;
  EXPECT_EQ(DecideCatchUp(false, 999, closed), CatchUpDecision::kMake);
  EXPECT_EQ(DecideCatchUp(false, 1000, closed), CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(false, std::nullopt, closed),
            CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(true, 999, closed), CatchUpDecision::kTargetExists);
}

TEST(PlanCatchUp, MonthlySetOnTheFirstOfTheMonth) {
  FakeSystem system;
  system.directory = {RegularFile("sale0195.USE")};  // found case-blind
  const std::int64_t february_first = 9162 * 86400;  // 1995-02-01 UTC
  system.modified = {{"SALES.001", february_first - 1},
                     {"SALES.USE", february_first - 1},
                     {"SALES.002", february_first}};
  CopyPlan plan = {{"SALES.001", "SALE0295.001"},
                   {"SALES.USE", "SALE0295.USE"},
                   {"SALES.002", "SALE0295.002"}};
  std::optional<CatchUpPlan> catch_up =
      PlanCatchUp(system, "SALES", "M", Date(1995, 2, 1), plan);
  ASSERT_TRUE(catch_up);
  EXPECT_EQ(Ymd(catch_up->period_end), "1995-1-31/3");
  EXPECT_EQ(catch_up->target_base, "SALE0195");
  EXPECT_EQ(catch_up->closed_at, february_first);
  ASSERT_EQ(catch_up->copies.size(), 3u);
  EXPECT_EQ(catch_up->copies[0].target, "SALE0195.001");
  EXPECT_EQ(catch_up->copies[0].decision, CatchUpDecision::kMake);
  EXPECT_EQ(catch_up->copies[1].decision, CatchUpDecision::kTargetExists);
  EXPECT_EQ(catch_up->copies[2].decision, CatchUpDecision::kChangedAfter);
}

TEST(PlanCatchUp, AnUnreadableDirectoryIsAFailure) {
  FakeSystem system;
  system.listing_failure = kPathNotFound;
  CopyPlan plan = {{"SALES.001", "SALE0295.001"}};
  std::optional<CatchUpPlan> catch_up =
      PlanCatchUp(system, "SALES", "M", Date(1995, 2, 1), plan);
  ASSERT_TRUE(catch_up);
  EXPECT_EQ(catch_up->failure.number, kPathNotFound);
  EXPECT_EQ(catch_up->failure.point, kPointDirectorySearch);
}

}  // namespace
}  // namespace kepstamp
