// The catch-up plan: which copies of a missed period end are made.
#include "copyset/catch_up.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::RegularFile;

TEST(DecideCatchUp, NeverOverACopyNeverFromAChangedMember) {
  const std::int64_t closed = 1000;
  EXPECT_EQ(DecideCatchUp(false, 999, closed), CatchUpDecision::kMake);
  EXPECT_EQ(DecideCatchUp(false, 1000, closed), CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(false, std::nullopt, closed),
            CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(true, 999, closed), CatchUpDecision::kTargetExists);
}

TEST(PlanCatchUp, QualifyingMembersOfTodaysPlanUnderTheMissedName) {
  CatchUpPeriod period;
  period.target_base = "SALE0195";
  period.closed_at = 1000;
  CopyPlan plan = {
      {"SALES.001", "SALE0295.001", MemberDecision::kCopy},
      {"SALES.USE", "SALE0295.USE", MemberDecision::kCopy},
      {"SALES.002", "SALE0295.002", MemberDecision::kCopy},
      {"SALES.BAK", "", MemberDecision::kNotQualifying},
      {"sales.001", "SALE0295.001", MemberDecision::kTwinTarget},
  };
  const std::vector<std::optional<std::int64_t>> modified = {999, 999, 1000,
                                                             999, 999};
  // The listing's copies of that period are found case-blind.
  CatchUpPlan catch_up =
      PlanCatchUp(period, plan, modified,
                  {RegularFile("SALES.001"), RegularFile("sale0195.USE")});
  ASSERT_EQ(catch_up.copies.size(), 4u);
  EXPECT_EQ(catch_up.copies[0].target, "SALE0195.001");
  EXPECT_EQ(catch_up.copies[0].decision, CatchUpDecision::kMake);
  EXPECT_EQ(catch_up.copies[1].decision, CatchUpDecision::kTargetExists);
  EXPECT_EQ(catch_up.copies[2].decision, CatchUpDecision::kChangedAfter);
  EXPECT_EQ(catch_up.copies[3].source, "sales.001");
  EXPECT_EQ(catch_up.period.target_base, "SALE0195");
}

}  // namespace
}  // namespace kepstamp
