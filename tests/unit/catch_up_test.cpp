// The catch-up plan: which copies of a missed period end are made.
#include "copyset/catch_up.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Listing;

TEST(DecideCatchUp, NeverOverACopyNeverFromAChangedMember) {
  const std::int64_t closed = 1000;
  EXPECT_EQ(DecideCatchUp(false, 999, closed), CatchUpDecision::kMake);
  EXPECT_EQ(DecideCatchUp(false, 1000, closed), CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(false, std::nullopt, closed),
            CatchUpDecision::kChangedAfter);
  EXPECT_EQ(DecideCatchUp(true, 999, closed), CatchUpDecision::kTargetExists);
}

// What the catch-up says of a member: "TARGET: decision".
std::vector<std::string> Outline(const CatchUpPlan& plan) {
  std::vector<std::string> outline;
  for (const CatchUpCopy& copy : plan.copies) {
    std::string line = copy.source + " -> " + copy.target + ": ";
    switch (copy.decision) {
      case CatchUpDecision::kMake:
        line += "make";
        break;
      case CatchUpDecision::kTargetExists:
        line += "exists";
        break;
      case CatchUpDecision::kChangedAfter:
        line += "changed";
        break;
      case CatchUpDecision::kRefused:
        line += "refused, " + std::string(DecisionReason(copy.refusal));
        break;
    }
    outline.push_back(line);
  }
  return outline;
}

CatchUpPlan CatchUpOf(
    const std::vector<std::string>& names, const std::string& search_name,
    const std::vector<std::optional<std::int64_t>>& modified) {
  CatchUpPeriod period;
  period.target_base = "SALE0195";
  period.closed_at = 1000;
  return PlanCatchUp(
      period, PlanCopies(Listing(names), search_name, "SALE0195"), modified);
}

// The catch-up is the plan of a normal run of that period: its refusals
// hold, whatever the member's time or the copies there; the catch-up's own
// decisions come on top for the members that plan copies.
TEST(PlanCatchUp, ThePlanOfThatPeriodWithTheCatchUpsDecisionsOnTop) {
  const std::string twin = "refused, another member has the same target";
  EXPECT_EQ(
      Outline(CatchUpOf({"SALES.001", "sales.001", "SALES.BAK", "SALES.002",
                         "sale0195.USE", "SALES.USE", "Sales.003"},
                        "SALES", {999, 999, 999, 1000, 999})),
      (std::vector<std::string>{
          "SALES.001 -> SALE0195.001: make",
          "sales.001 -> SALE0195.001: " + twin,
          "SALES.002 -> SALE0195.002: changed",
          // The copy there in another case is the one named.
          "SALES.USE -> sale0195.USE: exists",
          "Sales.003 -> SALE0195.003: changed",  // no time known
      }));
  // A twin of a member whose copy is there is still refused.
  EXPECT_EQ(Outline(CatchUpOf({"SALES.001", "SALE0195.001", "sales.001"},
                              "SALES", {999, 999, 999})),
            (std::vector<std::string>{"SALES.001 -> SALE0195.001: exists",
                                      "sales.001 -> SALE0195.001: " + twin}));
  // A target that is another member is refused for that period too.
  EXPECT_EQ(Outline(CatchUpOf({"sale0195.001", "SALE0195.001"}, "SALE0195",
                              {999, 999})),
            (std::vector<std::string>{
                "sale0195.001 -> SALE0195.001: refused, the target is another "
                "member of the file set",
                "SALE0195.001 -> SALE0195.001: " + twin}));
}

}  // namespace
}  // namespace kepstamp
