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

TEST(MissedPeriodEnds, EveryEndAfterTheLastCopyAndBeforeToday) {
  struct Case {
    Period period;
    DateTime today;
    std::optional<DateTime> last_copy;
    std::string ends;
  };
  const Case cases[] = {
      // A monthly set last copied on 31 October, run on 1 February.
      {Period::kMonthly, Date(1995, 2, 1), Date(1994, 10, 31),
       "11/30/94 12/31/94 1/31/95"},
      {Period::kMonthly, Date(1995, 2, 1), Date(1995, 1, 31), ""},
      // A daily set copied today already.
      {Period::kDaily, Date(1995, 2, 1), Date(1995, 2, 1), ""},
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
      // On a Saturday, none that takes today's name: 4 April 2026 shares
      // week 13 with 28 March.
      {Period::kWeekly, Date(2026, 4, 4), Date(2026, 3, 14), "3/21/26"},
      // The two-digit years across 1999 and 2000.
      {Period::kMonthly, Date(2000, 2, 1), Date(1999, 11, 30),
       "12/31/99 1/31/0"},
      // Nothing before 1753, which no clock reads.
      {Period::kDaily, Date(1753, 1, 2), std::nullopt, "1/1/53"},
      {Period::kDaily, Date(1753, 1, 1), std::nullopt, ""},
      {Period::kMonthly, Date(1753, 1, 20), Date(1752, 10, 31), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Days(MissedPeriodEnds("SALES", c.period, c.today, c.last_copy)),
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
  // A last copy exactly 366 days back: its own day is not missed again.
  const std::vector<MissedPeriodEnd> year = MissedPeriodEnds(
      "SALES", Period::kDaily, Date(1995, 3, 2), Date(1994, 3, 1));
  EXPECT_EQ(year.size(), 365u);
  EXPECT_EQ(Days({year.front(), year.back()}), "3/2/94 3/1/95");
}

// A period end is completed when its copy was taken early in its own day,
// before the missed ones; copies there are the set's own to replace only
// where no other set's copies take the same names.
TEST(CatchUpEnds, AnEarlyCopyIsCompletedBeforeTheMissedEnds) {
  struct Case {
    const char* what;
    Period period;
    DateTime today;
    DateTime period_end;
    std::optional<DateTime> recorded_at;
    bool names_shared;
    std::string ends;  // "date kind" each, "+" where copies may be replaced
  };
  const Case cases[] = {
      {"a copy at boot on 30 April", Period::kMonthly, Date(1995, 5, 1),
       Date(1995, 4, 30), Date(1995, 4, 30, 8, 30), false, "4/30/95 c+"},
      {"and a month missed since", Period::kMonthly, Date(1995, 6, 1),
       Date(1995, 4, 30), Date(1995, 4, 30, 8, 30), false,
       "4/30/95 c+, 5/31/95 m"},
      {"recorded a day later: complete", Period::kMonthly, Date(1995, 5, 2),
       Date(1995, 4, 30), Date(1995, 5, 1, 9, 0), false, ""},
      {"no time on the line", Period::kMonthly, Date(1995, 5, 2),
       Date(1995, 4, 30), std::nullopt, false, ""},
      {"another set shares the names: nothing replaced", Period::kMonthly,
       Date(1995, 5, 1), Date(1995, 4, 30), Date(1995, 4, 30, 8, 30), true,
       "4/30/95 c"},
      {"a copy of today: today's run makes it", Period::kDaily,
       Date(1995, 5, 1), Date(1995, 5, 1), Date(1995, 5, 1, 8, 30), false, ""},
      // 28 March and 4 April 2026 are both week 13: the later replaces the
      // set's own copies of the earlier, and that one is not completed.
      {"the weekly repeat", Period::kWeekly, Date(2026, 4, 8),
       Date(2026, 3, 28), Date(2026, 3, 28, 8, 30), false, "4/4/26 m+"},
      {"the weekly repeat, the names shared", Period::kWeekly, Date(2026, 4, 8),
       Date(2026, 3, 28), Date(2026, 3, 28, 23, 55), true, "4/4/26 m"},
      {"the weekly repeat on its Saturday", Period::kWeekly, Date(2026, 4, 4),
       Date(2026, 3, 28), Date(2026, 3, 28, 8, 30), false, ""},
  };
  for (const Case& c : cases) {
    const std::vector<CatchUpEnd> ends =
        CatchUpEnds("SALES", c.period, c.today,
                    LastCopy{c.period_end, c.recorded_at}, c.names_shared);
    std::string text;
    for (const CatchUpEnd& end : ends) {
      text += (text.empty() ? "" : ", ") + Days({{end.date, ""}}) + " " +
              (end.kind == CatchUpKind::kCompletion ? "c" : "m") +
              (end.replaces_own_copies ? "+" : "");
    }
    EXPECT_EQ(text, c.ends) << c.what;
  }
  // Without a last copy, the last period end alone, as ever.
  EXPECT_EQ(CatchUpEnds("SALES", Period::kMonthly, Date(1995, 5, 2),
                        std::nullopt, false)
                .size(),
            1u);
}

// A run that keeps n period ends (/K:n) makes only the last n missed ones:
// older ones would be removed at once. An early copy's completion is no
// missed period end, and a weekly name two Saturdays share is counted once.
TEST(CatchUpEnds, AtMostTheLastMissedOnesKept) {
  struct Case {
    const char* what;
    Period period;
    DateTime today;
    std::optional<LastCopy> last_copy;
    int kept;
    std::string ends;
  };
  const LastCopy october{Date(1994, 10, 31), std::nullopt};
  const LastCopy early_april{Date(1995, 4, 30), Date(1995, 4, 30, 8, 30)};
  const Case cases[] = {
      {"two of three", Period::kMonthly, Date(1995, 2, 1), october, 2,
       "12/31/94 1/31/95"},
      {"fewer than kept", Period::kMonthly, Date(1995, 2, 1), october, 5,
       "11/30/94 12/31/94 1/31/95"},
      {"no last copy", Period::kDaily, Date(1995, 1, 5), std::nullopt, 1,
       "1/4/95"},
      {"the completion besides", Period::kMonthly, Date(1995, 8, 1),
       early_april, 1, "4/30/95 7/31/95"},
      // 28 March and 4 April 2026 are both week 13: one period end's name.
      {"the weekly repeat", Period::kWeekly, Date(2026, 4, 15),
       LastCopy{Date(2026, 3, 14), std::nullopt}, 2, "4/4/26 4/11/26"},
  };
  for (const Case& c : cases) {
    std::vector<MissedPeriodEnd> days;
    for (const CatchUpEnd& end :
         CatchUpEnds("SALES", c.period, c.today, c.last_copy, false, c.kept))
      days.push_back({end.date, end.target_base});
    EXPECT_EQ(Days(days), c.ends) << c.what;
  }
}

}  // namespace
}  // namespace kepstamp
