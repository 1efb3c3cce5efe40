// The program's own calendar: month lengths, the week-number approximation,
// weekdays, the order of days and the supported range.
#include "calendar/calendar_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// A year divisible by 4 is a leap year here without exception, so 1900 and 2100 get 29 days in
// February. A month outside 1 to 12 gives 0, which callers must not divide by.
TEST(DaysInMonth, LengthsWithoutCenturyException) {
  struct Case {
    int month, year, days;
  };
  const Case cases[] = {
      {1, 1995, 31}, {2, 1995, 28},  {2, 1996, 29},  {2, 2000, 29},
      {2, 2100, 29}, {2, 1900, 29},  {3, 1995, 31},  {4, 1995, 30},
      {5, 1995, 31}, {6, 1995, 30},  {7, 1995, 31},  {8, 1995, 31},
      {9, 1995, 30}, {10, 1995, 31}, {11, 1995, 30}, {12, 1995, 31},
      {13, 1995, 0}, {0, 1995, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// The week is day / 7 + (month - 1) * 4.3, rounded to nearest. January 3 gives 0.43, so week 0,
// and January 4 gives 0.57, so week 1. The June days land next to a half: June 7 is 1 + 21.5 =
// 22.5, and 23 comes out because 4.3 as a float is slightly larger than 4.3.
TEST(WeekOfYear, KnownDates) {
  struct Case {
    int month, day, week;
  };
  const Case cases[] = {
      {1, 1, 0},   {1, 3, 0},   {1, 4, 1},   {2, 1, 4},    {6, 7, 23},
      {6, 14, 24}, {6, 21, 25}, {6, 28, 26}, {12, 30, 52}, {12, 31, 52},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WeekOfYear(c.month, c.day, 1995), c.week)
        << c.month << "/" << c.day;
}

// The same computation done exactly, on integers: n / 7 rounded to the
// 24-bit float, 4.3 as its float value, and the sum rounded to nearest.
int ExactWeekOfYear(int month, int day, int year) {
  const std::int64_t n = DaysInMonth(month, year);
  // n / 7 lies in [4, 8): a float holds it in units of 2^-21.
  const std::int64_t scaled = n << 21;
  std::int64_t share = scaled / 7;
  // The divisor 7 is odd, so no tie can occur. For n = 30 the rest is 2 and share stays at
  // 8987794.
  if (2 * (scaled % 7) > 7) ++share;
  const std::int64_t four_point_three = 9017754;  // 4.3f in units of 2^-21
  // Both terms are brought over the denominator n * 2^21. In December the sum passes 3.3 billion,
  // too much for 32 bits.
  const std::int64_t numerator =
      day * share + (month - 1) * four_point_three * n;
  const std::int64_t denominator = n << 21;
  std::int64_t week = numerator / denominator;
  const std::int64_t twice_rest = 2 * (numerator % denominator);
  // A tie would make the result depend on the rounding mode, so the test insists that none occurs.
  EXPECT_NE(twice_rest, denominator) << "a tie on " << month << "/" << day;
  if (twice_rest > denominator) ++week;
  return static_cast<int>(week);
}

TEST(WeekOfYear, EveryDayOfALeapAndACommonYearMatchesExactArithmetic) {
  for (int year : {1995, 1996}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        ASSERT_EQ(WeekOfYear(month, day, year),
                  ExactWeekOfYear(month, day, year))
            << year << "-" << month << "-" << day;
      }
    }
  }
}

// The arguments run year, month, day, unlike those of WeekOfYear; as all are ints, a swap would
// still compile.
TEST(DayOfWeek, SundayIsOneSaturdaySeven) {
  EXPECT_EQ(DayOfWeek(1995, 1, 31), 3);  // Tuesday
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 7);
  EXPECT_EQ(DayOfWeek(1995, 6, 4), 1);
  EXPECT_EQ(DayOfWeek(2000, 2, 29), 3);
  EXPECT_EQ(DayOfWeek(1753, 1, 1), 2);
  EXPECT_EQ(DayOfWeek(2078, 12, 31), 7);
}

TEST(EarlierDay, YearThenMonthThenDayButNotTheTime) {
  EXPECT_TRUE(EarlierDay(Date(1994, 12, 31), Date(1995, 1, 1)));
  EXPECT_TRUE(EarlierDay(Date(1995, 1, 31), Date(1995, 2, 1)));
  EXPECT_TRUE(EarlierDay(Date(1995, 2, 27), Date(1995, 2, 28)));
  // The day counts only within the same month: 1 is less than 31, yet February 1 is the later day.
  EXPECT_FALSE(EarlierDay(Date(1995, 2, 1), Date(1995, 1, 31)));
  EXPECT_FALSE(EarlierDay(Date(1995, 2, 1, 0, 0), Date(1995, 2, 1, 23, 59)));
}

TEST(InSupportedRange, From1753To2078) {
  EXPECT_FALSE(InSupportedRange(Date(1752, 12, 31)));
  EXPECT_TRUE(InSupportedRange(Date(1753, 1, 1)));
  EXPECT_TRUE(InSupportedRange(Date(2078, 12, 31)));
  EXPECT_FALSE(InSupportedRange(Date(2079, 1, 1)));
  EXPECT_FALSE(InSupportedRange(DateTime{}));
}

}  // namespace
}  // namespace kepstamp
