// The catch-up plan: which copies of a caught-up period end are made, made
// again, or left as they are.
#include "copyset/catch_up.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Listing;

FileStamp Stamp(std::int64_t modified, std::uint64_t size = 10) {
  FileStamp stamp;
  stamp.modified = modified;
  stamp.size = size;
  return stamp;
}

// The period closed at 1000; its copies there were recorded by a line of
// the minute from 500 (to 559), when own_copies is set.
CatchUpPeriod Period(bool own_copies, CatchUpKind kind = CatchUpKind::kMissed) {
  CatchUpPeriod period;
  period.target_base = "SALE0195";
  period.closed_at = 1000;
  period.kind = kind;
  if (own_copies || kind == CatchUpKind::kCompletion)
    period.recorded_line = 500;
  period.replaces_own_copies = own_copies;
  return period;
}

TEST(DecideCatchUp, NeverOverAFileNotTheSetsOwnNeverFromAChangedMember) {
  using D = CatchUpDecision;
  const std::optional<FileStamp> none;
  struct Case {
    const char* what;
    std::optional<FileStamp> member;
    bool target_exists;
    std::optional<FileStamp> target;
    bool own_copies;
    D decision;
  };
  const Case cases[] = {
      {"no copy yet", Stamp(999), false, none, false, D::kMake},
      {"modified in the second the period closed", Stamp(1000), false, none,
       false, D::kChangedAfter},
      {"a member whose time cannot be read", none, false, none, false,
       D::kChangedAfter},
      {"a copy of the member as it is", Stamp(999), true, Stamp(999), false,
       D::kMadeAlready},
      {"a copy of another size", Stamp(999), true, Stamp(999, 11), false,
       D::kTargetExists},
      {"another file there", Stamp(999), true, Stamp(400), false,
       D::kTargetExists},
      {"no regular file there", Stamp(999), true, none, true, D::kTargetExists},
      // The set's own copy, made before the member changed that day.
      {"the set's own copy, the member changed after the line", Stamp(999),
       true, Stamp(400), true, D::kMakeAgain},
      {"changed in the line's own minute", Stamp(500), true, Stamp(400), true,
       D::kMakeAgain},
      {"a file modified after the line's minute is not the set's", Stamp(999),
       true, Stamp(560), true, D::kTargetExists},
      {"the member unchanged since before the line", Stamp(499), true,
       Stamp(400), true, D::kTargetExists},
      {"the own copy of the member as it is", Stamp(700), true, Stamp(700),
       true, D::kMadeAlready},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideCatchUp(c.member, c.target_exists, c.target,
                            Period(c.own_copies)),
              c.decision)
        << c.what;
}

// The completion of an early copy recorded at 500: only what changed, or
// appeared, since that line.
TEST(DecideCatchUp, ACompletionMakesOnlyWhatChangedSinceTheEarlyCopy) {
  using D = CatchUpDecision;
  const CatchUpPeriod completion = Period(true, CatchUpKind::kCompletion);
  const std::optional<FileStamp> none;
  EXPECT_EQ(DecideCatchUp(Stamp(400), true, Stamp(400), completion),
            D::kMadeAlready);
  // Its copy removed since: not made again.
  EXPECT_EQ(DecideCatchUp(Stamp(400), false, none, completion),
            D::kUnchangedSinceCopy);
  EXPECT_EQ(DecideCatchUp(Stamp(400), true, Stamp(300), completion),
            D::kUnchangedSinceCopy);
  // A member created after the line gets its copy.
  EXPECT_EQ(DecideCatchUp(Stamp(700), false, none, completion), D::kMake);
  EXPECT_EQ(DecideCatchUp(Stamp(700), true, Stamp(400), completion),
            D::kMakeAgain);
  EXPECT_EQ(DecideCatchUp(Stamp(700), true, Stamp(600), completion),
            D::kTargetExists);
  EXPECT_EQ(DecideCatchUp(Stamp(1000), true, Stamp(400), completion),
            D::kChangedAfter);
  // Where another set's copies take the same names, nothing is replaced;
  // a new member's copy is still made.
  const CatchUpPeriod shared = Period(false, CatchUpKind::kCompletion);
  EXPECT_EQ(DecideCatchUp(Stamp(700), true, Stamp(400), shared),
            D::kTargetExists);
  EXPECT_EQ(DecideCatchUp(Stamp(700), false, none, shared), D::kMake);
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
      case CatchUpDecision::kMakeAgain:
        line += "make again";
        break;
      case CatchUpDecision::kMadeAlready:
        line += "made";
        break;
      case CatchUpDecision::kTargetExists:
        line += "exists";
        break;
      case CatchUpDecision::kUnchangedSinceCopy:
        line += "unchanged";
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

CatchUpPlan CatchUpOf(const std::vector<std::string>& names,
                      const std::string& search_name,
                      const std::vector<std::optional<std::int64_t>>& modified,
                      std::vector<std::optional<FileStamp>> targets = {}) {
  std::vector<std::optional<FileStamp>> members;
  for (const std::optional<std::int64_t>& time : modified)
    members.push_back(time ? std::optional<FileStamp>(Stamp(*time))
                           : std::nullopt);
  return PlanCatchUp(Period(false),
                     PlanCopies(Listing(names), search_name, "SALE0195"),
                     members, targets);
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

TEST(CopiesAllThere, EveryUnchangedMemberHasItsCopyFromItAndOneDoes) {
  const std::vector<std::string> names = {"SALES.001", "SALE0195.001",
                                          "SALES.002", "SALE0195.002"};
  const std::optional<FileStamp> copy = Stamp(999);
  // Both copies there from their members as they are.
  EXPECT_TRUE(
      CopiesAllThere(CatchUpOf(names, "SALES", {999, 999}, {copy, copy})));
  // A member changed since counts for nothing.
  EXPECT_TRUE(
      CopiesAllThere(CatchUpOf(names, "SALES", {999, 1200}, {copy, copy})));
  EXPECT_FALSE(
      CopiesAllThere(CatchUpOf(names, "SALES", {1200, 1200}, {copy, copy})));
  // One copy of other data, or one still to make.
  EXPECT_FALSE(CopiesAllThere(
      CatchUpOf(names, "SALES", {999, 999}, {copy, Stamp(999, 3)})));
  EXPECT_FALSE(
      CopiesAllThere(CatchUpOf({"SALES.001", "SALE0195.001", "SALES.002"},
                               "SALES", {999, 999}, {copy})));
  EXPECT_FALSE(CopiesAllThere(CatchUpOf({}, "SALES", {})));
}

}  // namespace
}  // namespace kepstamp
