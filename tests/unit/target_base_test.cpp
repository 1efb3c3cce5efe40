// The date-coded base name of a run's copies.
#include "calendar/target_base.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

// Checks both directions of one naming rule: BuildTargetBase makes a base name from a set name, a
// period and a date, and TargetBaseForm tells whether a given base fits a set name and a period.
// Each test walks a table of its own, and EXPECT_EQ lets the loop go on after a failed row. The
// tables share no data, so a change to a form has to be carried into both.
TEST(BuildTargetBase, FormsAndLengths) {
  struct Case {
    std::string name;
    Period period;
    DateTime when;
    std::string base;
  };
  // Monthly puts up to four leading characters before MMYY, weekly up to three before week, YY and
  // "w", daily the first and last before MMDDYY, so no base here passes eight characters. The week
  // in these rows equals the day of the year over 7, rounded: January 2 gives 0, January 5 gives
  // 1, June 7 (day 158) gives 23. It is not padded.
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

// The form is made without a date, so a base of another year fits as well: sale1294 passes beside
// SALE0195.
TEST(TargetBaseForm, TheFormOfEachPeriod) {
  struct Case {
    const char* base;
    const char* name;
    Period period;
    bool is;
  };
  // The week may take one digit or two: SAL495w is week 4 of 95 and SAL5394w week 53 of 94, while
  // the three digits left in SAL12395w are refused.
  const Case cases[] = {
      {"SALE0195", "SALES", Period::kMonthly, true},
      {"sale1294", "SALES", Period::kMonthly, true},
      {"SALE019", "SALES", Period::kMonthly, false},
      {"SALE01950", "SALES", Period::kMonthly, false},
      {"SALX0195", "SALES", Period::kMonthly, false},
      {"SAL495w", "SALES", Period::kWeekly, true},
      {"SAL5394w", "SALES", Period::kWeekly, true},
      {"sal5394W", "SALES", Period::kWeekly, true},  // any case, as a name
      {"SAL495", "SALES", Period::kWeekly, false},
      {"SAL12395w", "SALES", Period::kWeekly, false},
      {"SS013195", "SALES", Period::kDaily, true},
      {"SS0131", "SALES", Period::kDaily, false},
      {"SALE0195", "SALES", Period::kDaily, false},
      {"A 0195", "A B", Period::kMonthly, false},  // the prefix is trimmed
      {"A B0195", "A B", Period::kMonthly, true},
      {"SALE0195", "SALES", Period::kNone, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TargetBaseForm(c.name, c.period).Matches(c.base), c.is)
        << c.base << " " << c.name << " " << static_cast<int>(c.period);
}

}  // namespace
}  // namespace kepstamp
