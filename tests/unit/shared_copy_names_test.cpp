// Whether two sets' copies can take one name.
#include "calendar/shared_copy_names.h"

#include <gtest/gtest.h>

#include <string>

namespace kepstamp {
namespace {

TEST(CopyNamesCanMeet, WhenABaseOfOneIsABaseOfTheOther) {
  struct Case {
    std::string first;
    Period first_period;
    std::string second;
    Period second_period;
    bool meet;
  };
  const Period d = Period::kDaily, w = Period::kWeekly, m = Period::kMonthly;
  const Case cases[] = {
      {"SALES", d, "STATS", d, true},  // SS013195
      {"SALES", d, "STATS", m, false},
      {"SALES", m, "SALE9", m, true},  // SALE0195
      {"SALES", m, "SALES", d, false},
      {"AB", d, "AB12", m, true},   // AB120195: 12/01/95 and January 95
      {"AB", d, "AB01", m, true},   // AB010195
      {"AB", d, "AB13", m, false},  // no 13th month
      {"AB", d, "AB00", m, false},
      {"AB", d, "ABCD", m, false},
      {"AB12", m, "AB", d, true},    // either way round
      {"A101", d, "A101", m, true},  // A1010195 both
      {"X", d, "XX05", m, true},     // XX050195
      {"AB", m, "AB", d, false},     // AB0195 and AB010195
      {"SAL", w, "SALES", w, true},  // SAL595w
      {"S", w, "S1", w, true},       // S1595w: week 15, and week 5 of S1
      {"S", w, "S5", w, true},       // week 52, and week 2 of S5
      {"S", w, "S6", w, false},      // no week 60
      {"S", w, "S0", w, false},      // no week 05
      {"SAL", w, "SAL", m, false},   // a weekly base ends in "w"
      {"SALES", d, "SALES", w, false},
      {"sales", d, "STATS", d, true},  // case-blind
      {"SALES", Period::kNone, "SALES", d, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        CopyNamesCanMeet(c.first, c.first_period, c.second, c.second_period),
        c.meet)
        << c.first << " " << c.second;
}

}  // namespace
}  // namespace kepstamp
