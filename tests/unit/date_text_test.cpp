// The five fixed date and time texts.
#include "calendar/date_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// Runs DateText over a table of dates, patterns and expected texts, one call to a row. The texts
// are compared whole, so a missing zero or a lower-case pm fails.
TEST(DateText, TheFivePatterns) {
  struct Case {
    DateTime when;
    DatePattern pattern;
    std::string text;
  };
  // Hours go without a leading zero, while minutes, days, months and years take two digits. Hour
  // 15 less 12 reads 3 PM; hours 0 and 12 both read 12, told apart by AM and PM. The year 2005
  // gives 05.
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

}  // namespace
}  // namespace kepstamp
