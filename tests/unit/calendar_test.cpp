// Month lengths, week numbers, weekdays, the date texts, the target base
// name and the period-end decision.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "calendar/period_end.h"
#include "calendar/target_base.h"
#include "text/name_characters.h"

namespace kepstamp {
namespace {

// Builds a DateTime whose weekday always fits its date, taken from DayOfWeek, so the period-end
// cases below rest on that function too. The time defaults to noon for cases where it plays no
// part.
DateTime Date(int year, int month, int day, int hour = 12, int minute = 0) {
  DateTime when;
  when.year = year;
  when.month = month;
  when.day = day;
  when.hour = hour;
  when.minute = minute;
  when.weekday = DayOfWeek(year, month, day);
  return when;
}

// The table covers each month of a common year, then the leap rule: a year divisible by 4 has a
// 29-day February, 1900 and 2100 included. Months 0 and 13 give 0 instead of failing, so a caller
// has to check the month before dividing by the length.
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

// Weeks come from day / 7 + (month - 1) * 4.3, rounded to nearest, not from counting weekdays.
// February 1 gives 0.14 + 4.3 = 4.44, so week 4. December 31 gives 4.43 + 47.3 = 51.73, so 52, the
// highest week of the year.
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
  // The month must be 1 to 12: any other gives n = 0, and the divisions below would fail.
  const std::int64_t n = DaysInMonth(month, year);
  // n / 7 lies in [4, 8): a float holds it in units of 2^-21.
  const std::int64_t scaled = n << 21;
  std::int64_t share = scaled / 7;
  // Rounds share to nearest as the float division does. For n = 31 the rest is 3, twice that is 6,
  // and share stays at 9287387.
  if (2 * (scaled % 7) > 7) ++share;
  const std::int64_t four_point_three = 9017754;  // 4.3f in units of 2^-21
  // Dividing by n * 2^21 turns the first term into about day / 7 and the second into (month - 1) *
  // 4.3; the factor n in the second only brings it to that denominator.
  const std::int64_t numerator =
      day * share + (month - 1) * four_point_three * n;
  const std::int64_t denominator = n << 21;
  std::int64_t week = numerator / denominator;
  const std::int64_t twice_rest = 2 * (numerator % denominator);
  EXPECT_NE(twice_rest, denominator) << "a tie on " << month << "/" << day;
  // June 7 shows why the float values matter: the exact sum lies 58 / 62914560 above 22.5, so it
  // rounds up to 23. With a true 4.3 it would be a tie, or just below one.
  if (twice_rest > denominator) ++week;
  return static_cast<int>(week);
}

TEST(WeekOfYear, EveryDayOfALeapAndACommonYearMatchesExactArithmetic) {
  for (int year : {1995, 1996}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        // ASSERT ends the test at the first day that differs, so one wrong constant does not print
        // hundreds of failures.
        ASSERT_EQ(WeekOfYear(month, day, year),
                  ExactWeekOfYear(month, day, year))
            << year << "-" << month << "-" << day;
      }
    }
  }
}

// Besides ordinary days the table takes a leap day, February 29, 2000, and both ends of the
// supported range, 1753 and 2078.
TEST(DayOfWeek, SundayIsOneSaturdaySeven) {
  EXPECT_EQ(DayOfWeek(1995, 1, 31), 3);  // Tuesday
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 7);
  EXPECT_EQ(DayOfWeek(1995, 6, 4), 1);
  EXPECT_EQ(DayOfWeek(2000, 2, 29), 3);
  EXPECT_EQ(DayOfWeek(1753, 1, 1), 2);
  EXPECT_EQ(DayOfWeek(2078, 12, 31), 7);
}

TEST(InSupportedRange, From1753To2078) {
  EXPECT_FALSE(InSupportedRange(Date(1752, 12, 31)));
  EXPECT_TRUE(InSupportedRange(Date(1753, 1, 1)));
  EXPECT_TRUE(InSupportedRange(Date(2078, 12, 31)));
  EXPECT_FALSE(InSupportedRange(Date(2079, 1, 1)));
  // A DateTime that was never filled in must count as out of range, not as a date.
  EXPECT_FALSE(InSupportedRange(DateTime{}));
}

// Dates pad each part to two digits and cut the year to its last two, so 2005 becomes 05. The
// clock leaves the hour unpadded but pads the minute, as in 3:07 PM. Hours 0 and 12 both print as
// 12, told apart by AM and PM.
TEST(DateText, TheFivePatterns) {
  struct Case {
    DateTime when;
    DatePattern pattern;
    std::string text;
  };
  const Case cases[] = {
      {Date(1995, 1, 5, 15, 7), DatePattern::kSlashedDate, "01/05/95"},
      {Date(1995, 1, 5, 15, 7), DatePattern::kClockTime, "3:07 PM"},
      {Date(1995, 1, 5, 15, 7), DatePattern::kMonthDayYear, "010595"},
      {Date(1995, 1, 5, 15, 7), DatePattern::kMonthYear, "0195"},
      {Date(1995, 1, 5, 15, 7), DatePattern::kYear, "95"},
      {Date(2005, 3, 1), DatePattern::kYear, "05"},
      {Date(2000, 7, 4), DatePattern::kSlashedDate, "07/04/00"},
      {Date(2000, 12, 31), DatePattern::kMonthYear, "1200"},
      {Date(1995, 1, 1, 0, 5), DatePattern::kClockTime, "12:05 AM"},
      {Date(1995, 1, 1, 12, 0), DatePattern::kClockTime, "12:00 PM"},
      {Date(1995, 1, 1, 9, 30), DatePattern::kClockTime, "9:30 AM"},
      {Date(1995, 1, 1, 23, 59), DatePattern::kClockTime, "11:59 PM"},
      {Date(1995, 1, 1, 13, 0), DatePattern::kClockTime, "1:00 PM"},
      {Date(1995, 1, 1, 11, 59), DatePattern::kClockTime, "11:59 AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.when, c.pattern), c.text);
}

// Monthly takes the first four characters and MMYY; weekly the first three, the week without
// padding, YY and a w; daily the first and last character and MMDDYY. Each form thus stays within
// eight characters. SALES on June 7 gives SAL, week 23 and 95: SAL2395w. A one-letter name serves
// as both first and last, so A gives AA010595. The base is built for any day, whether or not a
// period ends on it.
TEST(BuildTargetBase, FormsAndLengths) {
  struct Case {
    std::string name;
    Period period;
    DateTime when;
    std::string base;
  };
  const Case cases[] = {
      {"SALES", Period::kMonthly, Date(1995, 1, 1), "SALE0195"},
      {"SALES", Period::kMonthly, Date(1995, 1, 31), "SALE0195"},
      {"SALES", Period::kWeekly, Date(1995, 6, 7), "SAL2395w"},
      {"SALES", Period::kWeekly, Date(1995, 1, 2), "SAL095w"},
      {"SALES", Period::kWeekly, Date(1995, 12, 31), "SAL5295w"},
      {"SALES", Period::kDaily, Date(1995, 1, 5), "SS010595"},
      {"A", Period::kDaily, Date(1995, 1, 5), "AA010595"},
      {"A", Period::kMonthly, Date(1995, 1, 5), "A0195"},
      {"AB", Period::kMonthly, Date(1995, 1, 5), "AB0195"},
      {"AB", Period::kWeekly, Date(1995, 1, 5), "AB195w"},
      {"", Period::kMonthly, Date(1995, 1, 5), "0195"},
      {"", Period::kDaily, Date(1995, 1, 5), "010595"},
      {"SALES", Period::kNone, Date(1995, 1, 31), ""},
      {"AB C", Period::kMonthly, Date(1995, 1, 5), "AB C0195"},
      {"AB CD", Period::kWeekly, Date(1995, 1, 5), "AB195w"},  // trimmed prefix
      {"S X", Period::kDaily, Date(1995, 1, 5), "SX010595"},
      // UTF-8 names are cut by characters, other bytes one by one.
      {"AB\xc3\x9c", Period::kWeekly, Date(1995, 6, 10),
       "AB\xc3\x9c"
       "2395w"},
      {"\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c"
       "X",
       Period::kMonthly, Date(1995, 1, 5),
       "\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c"
       "0195"},
      {"\xc3\x9c"
       "BER\xe2\x82\xac",
       Period::kDaily, Date(1995, 1, 5),
       "\xc3\x9c\xe2\x82\xac"
       "010595"},
      {"AB\xdc", Period::kWeekly, Date(1995, 6, 10),
       "AB\xdc"
       "2395w"},  // Latin-1
      {"\xdc\xdc\xc3", Period::kMonthly, Date(1995, 1, 5),
       "\xdc\xdc\xc3"
       "0195"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildTargetBase(c.name, c.period, c.when), c.base)
        << c.name << " " << static_cast<int>(c.period);
}

// Decoding is all or nothing: a single malformed byte anywhere makes every byte of the name a
// character of its own, even those that form a valid sequence before it.
TEST(NameCharacters, Utf8SequencesWhenValidElseBytes) {
  struct Case {
    std::string name;
    std::vector<std::string> characters;
  };
  const Case cases[] = {
      {"", {}},
      {"AB", {"A", "B"}},
      {"A\xc3\x9c", {"A", "\xc3\x9c"}},
      {"\xf0\x9f\x98\x80!", {"\xf0\x9f\x98\x80", "!"}},
      {"A\xc3", {"A", "\xc3"}},        // cut short
      {"\xc0\xaf", {"\xc0", "\xaf"}},  // overlong
      // An unpaired surrogate of a Windows name, carried as WTF-8.
      {"S\xed\xa0\x80", {"S", "\xed\xa0\x80"}},
      {"\xed\xa0", {"\xed", "\xa0"}},
      {"\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}},  // > U+10FFFF
      {"\xc3\x9c\xdc", {"\xc3", "\x9c", "\xdc"}},  // one bad byte: all bytes
  };
  for (const Case& c : cases) {
    // Copied into strings so that the result compares directly with the expected list.
    std::vector<std::string> got;
    for (std::string_view character : NameCharacters(c.name))
      got.emplace_back(character);
    EXPECT_EQ(got, c.characters) << c.name;
  }
}

// Monthly is due on the day that equals the month's length by the program's own rule, so February
// 28 is not due in 1996 or 2100. Weekly is due on Saturdays only: January 28, 1995 is one, and the
// days on either side are not. Daily is due every day, and no period is due on none, not even on a
// month's end or a Saturday.
TEST(DecidePeriodEnd, MonthEndsSaturdaysEveryDayOrNever) {
  struct Case {
    Period period;
    DateTime when;
    bool due;
  };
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
  for (const Case& c : cases)
    EXPECT_EQ(DecidePeriodEnd(c.period, c.when), c.due)
        << static_cast<int>(c.period) << " " << c.when.year << "-"
        << c.when.month << "-" << c.when.day;
}

}  // namespace
}  // namespace kepstamp
