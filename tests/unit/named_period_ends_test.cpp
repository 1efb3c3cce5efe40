// The period end a copy's base names, its two-digit year read against
// today.
#include "calendar/named_period_ends.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// Builds the reader for one set, period and day, asks it about a single base and turns the answer
// into text, so that a refused base and a date compare in the same way in the table.
std::string Named(const std::string& name, Period period, const DateTime& today,
                  const std::string& base) {
  const std::optional<DateTime> end =
      NamedPeriodEnds(name, period, today).NamedBy(base);
  if (!end) return "none";
  // Ten characters and the terminating zero fit a four-digit year; snprintf cuts off a longer text
  // instead of writing past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", end->year, end->month,
                end->day);
  return text;
}

// The fifty years are counted by the year number, not by days. Seen from 31 January 1995, 1
// January 1945 is accepted although it lies fifty years and thirty days back, while 31 December
// 1944, one day earlier, is refused because 1995 - 1944 is 51.
TEST(NamedPeriodEnds, TheLatestPeriodEndNotAfterTodayAtMostFiftyYearsBack) {
  struct Case {
    std::string name;
    Period period;
    DateTime today;
    std::string base;
    std::string end;
  };
  // The day is itself a month end, so the daily and the monthly rows can both show that a period
  // ending today counts. One day earlier SALE0195 names nothing: its month end is still to come,
  // and January 1895 is too far back.
  const DateTime today = Date(1995, 1, 31);
  const Case cases[] = {
      {"SALES", Period::kDaily, today, "SS010195", "1995-01-01"},
      {"SALES", Period::kDaily, today, "ss010195", "1995-01-01"},
      {"SALES", Period::kDaily, today, "SS013195", "1995-01-31"},  // today
      // After today this year: a century back, more than fifty years.
      {"SALES", Period::kDaily, today, "SS020195", "none"},
      {"SALES", Period::kDaily, today, "SS123194", "1994-12-31"},
      {"SALES", Period::kDaily, today, "SS010145", "1945-01-01"},
      {"SALES", Period::kDaily, today, "SS123144", "none"},  // 51 years
      {"SALES", Period::kDaily, today, "SS133195", "none"},  // no 13th month
      {"SALES", Period::kDaily, today, "SS022995", "none"},  // no such day
      {"SALES", Period::kDaily, today, "SS022992", "1992-02-29"},
      {"SALES", Period::kDaily, Date(2050, 3, 1), "SS022900", "2000-02-29"},
      {"SALES", Period::kDaily, today, "ST010195", "none"},  // another set's
      {"SALES", Period::kDaily, today, "SS01019", "none"},
      {"SALES", Period::kMonthly, today, "SALE1294", "1994-12-31"},
      {"SALES", Period::kMonthly, today, "SALE0195", "1995-01-31"},
      {"SALES", Period::kMonthly, Date(1995, 1, 30), "SALE0195", "none"},
      {"SALES", Period::kMonthly, today, "SALE0295", "none"},
      {"SALES", Period::kMonthly, today, "SALE1395", "none"},
      {"SALES", Period::kMonthly, today, "SALE0296", "none"},  // after today
      {"SALES", Period::kMonthly, Date(1997, 1, 31), "SALE0296", "1996-02-29"},
      {"SALES", Period::kWeekly, today, "SAL5294w", "1994-12-31"},
      {"SALES", Period::kWeekly, today, "SAL5294W", "1994-12-31"},
      {"SALES", Period::kWeekly, today, "SAL0595w", "none"},  // no leading 0
      {"SALES", Period::kWeekly, today, "SAL495w", "1995-01-28"},
      {"SALES", Period::kWeekly, today, "SAL595w", "none"},
      // Two Saturdays named alike: the latest one not after today.
      {"SALES", Period::kWeekly, Date(1996, 9, 4), "SAL3596w", "1996-08-31"},
      {"SALES", Period::kWeekly, Date(1996, 9, 10), "SAL3596w", "1996-09-07"},
      {"SALES", Period::kNone, today, "SALE0195", "none"},
      {"K\xc3\x84SE", Period::kMonthly, today, "k\xc3\xa4se1294", "1994-12-31"},
  };
  // The message leaves out the day of the run, so the two SAL3596w rows print alike; their
  // expected dates, 31 August and 7 September 1996, tell them apart.
  for (const Case& c : cases)
    EXPECT_EQ(Named(c.name, c.period, c.today, c.base), c.end)
        << c.name << " " << c.base;
}

}  // namespace
}  // namespace kepstamp
