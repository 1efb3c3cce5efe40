// The preview's lines, from a run on the fake system, and its note that a
// weekly copy takes the name of the one before.
#include "app/preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/repeated_weekly_name.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

std::string PreviewOf(FakeSystem& system) {
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_TRUE(system.calls.empty()) << "a preview writes nothing";
  return system.console;
}

TEST(FormatPreview, EveryMemberWithItsDecisionAndTheCatchUp) {
  FakeSystem system;
  system.command_text = "SALES /P /C";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  DirectoryEntry fifo;
  fifo.name = "SALES.003";
  system.directory = {RegularFile("SALES.001"), RegularFile("sales.001"),
                      RegularFile("SALES.BAK"), fifo,
                      RegularFile("SALE0195.001")};
  // The first second of 1 February 1995 in the fake's time zone.
  const std::int64_t february_first =
      testing::LocalMidnight(DateTime{1995, 2, 1, 0, 0, 0, 4});
  system.modified = {{"SALES.001", february_first - 1},
                     {"sales.001", february_first}};
  EXPECT_EQ(PreviewOf(system),
            "File set: SALES, monthly\n"
            "Today: 02/01/95, closes no period; next copying day 02/28/95, "
            "copies as SALE0295\n"
            "Members:\n"
            "  SALES.001 -> SALE0295.001\n"
            "  sales.001: not copied, another member has the same target\n"
            "  SALES.BAK: not copied, extension neither three digits nor USE "
            "or LOG\n"
            "  SALES.003: not copied, not a regular file\n"
            "Log line: SALES was Copied to SALE0295 on 02/28/95 at 9:15 AM\n"
            "Catch-up for 01/31/95, as SALE0195:\n"
            "  SALES.001 -> SALE0195.001: not made, a copy of that name "
            "exists\n"
            "  sales.001 -> SALE0195.001: not made, another member has the "
            "same target\n");
}

TEST(FormatPreview, NoPeriodAndNoMembers) {
  FakeSystem system;
  system.command_text = "SALES /X /P /C";
  EXPECT_EQ(PreviewOf(system),
            "File set: SALES, no period\n"
            "Today: 01/31/95, closes no period; no day ever does\n"
            "Members: none\n"
            "Catch-up: none, no period\n");
}

DateTime Date(int year, int month, int day) {
  DateTime date;
  date.year = year;
  date.month = month;
  date.day = day;
  date.weekday = DayOfWeek(year, month, day);
  return date;
}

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
