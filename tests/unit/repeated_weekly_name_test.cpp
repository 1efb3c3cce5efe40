// The weekly name that two Saturdays in a row share.
#include "calendar/repeated_weekly_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/period_dates.h"
#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

std::string Ymd(const DateTime& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month,
                date.day);
  return text;
}

TEST(EarlierSaturdayOfTheSameName, TwentySixPairsFrom1995To2030) {
  std::vector<std::string> pairs;
  DateTime saturday = Date(1995, 1, 7);
  ASSERT_EQ(saturday.weekday, 7);
  for (; saturday.year <= 2030; saturday = AddDays(saturday, 7)) {
    if (std::optional<DateTime> earlier =
            EarlierSaturdayOfTheSameName(saturday)) {
      EXPECT_EQ(Ymd(AddDays(*earlier, 7)), Ymd(saturday));
      pairs.push_back(Ymd(*earlier) + " " + Ymd(saturday));
    }
  }
  std::string listed;
  for (const std::string& pair : pairs) listed += pair + "\n";
  EXPECT_EQ(pairs.size(), 26u) << listed;
  // 28 March and 4 April 2026 are both week 13; the first pair of the range.
  EXPECT_EQ(pairs.front(), "1996-08-31 1996-09-07");
  EXPECT_NE(listed.find("2026-03-28 2026-04-04\n"), std::string::npos);
}

}  // namespace
}  // namespace kepstamp
