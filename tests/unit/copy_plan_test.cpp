// The copy plan: every member with its decision, no two members on one
// target, no member a target; and the names a listing keeps.
#include "copyset/copy_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Listing;
using testing::RegularFile;

// What the plan says of a member: its target, or "!" and the reason.
std::vector<std::pair<std::string, std::string>> Outline(const CopyPlan& plan) {
  // The pairs keep the order of the plan, so comparing two outlines checks the order of the
  // members as well as their decisions.
  std::vector<std::pair<std::string, std::string>> outline;
  for (const PlannedMember& member : plan) {
    // The "!" keeps a refusal from being read as a target. The reason is compared in full, so
    // rewording a DecisionReason text breaks these tests.
    outline.emplace_back(
        member.source,
        member.decision == MemberDecision::kCopy
            ? member.target
            : "!" + std::string(DecisionReason(member.decision)));
  }
  return outline;
}

TEST(PlanCopies, EveryMemberInListingOrderWithItsDecision) {
  // Only the name is set; the test counts on a default-constructed entry not being a regular file.
  DirectoryEntry directory;  // not a regular file
  directory.name = "sales.002";
  std::vector<DirectoryEntry> listing =
      Listing({"SALES.001", "SALES.BAK", "OTHER.002", "SALES.USE", "SALES.012",
               "SALES.LOG", "SALES.1"});
  listing.push_back(directory);
  // OTHER.002 has another base name and gets no row at all, while SALES.BAK and SALES.1 are
  // members and stay in the plan with the reason they are refused. The directory was pushed last,
  // so its row comes last.
  EXPECT_EQ(Outline(PlanCopies(listing, "SALES", "SALE0195")),
            (std::vector<std::pair<std::string, std::string>>{
                {"SALES.001", "SALE0195.001"},
                {"SALES.BAK", "!extension neither three digits nor USE or LOG"},
                {"SALES.USE", "SALE0195.USE"},
                {"SALES.012", "SALE0195.012"},
                {"SALES.LOG", "SALE0195.LOG"},
                {"SALES.1", "!extension neither three digits nor USE or LOG"},
                {"sales.002", "!not a regular file"}}));
  // SALES.001 qualifies by its extension, as above, so the refusal here comes from the target base
  // alone.
  EXPECT_EQ(Outline(PlanCopies(Listing({"SALES.001"}), "SALES", "")),
            (std::vector<std::pair<std::string, std::string>>{
                {"SALES.001", "!no period"}}));
}

// One plan, one listing: what is copied where, and what is refused.
TEST(PlanCopies, NoTwoMembersShareATargetAndNoMemberIsATarget) {
  struct Case {
    const char* what;
    std::string search_name;
    std::vector<std::string> listing;
    std::vector<std::pair<std::string, std::string>> plan;
  };
  const std::string twin = "!another member has the same target";
  const std::string member = "!the target is another member of the file set";
  // A target takes the spelling a listed file already has: with sale0195.001 in the listing,
  // SALES.001 goes to that name and not to a second file SALE0195.001. If both spellings are
  // listed, the exact one is taken even when it comes later. Sale0195.002 finds itself this way
  // and so is its own target, not a refused member.
  const Case cases[] = {
      {"case twins: the later is refused",
       "SALES",
       {"SALES.001", "sales.001", "SALES.002"},
       {{"SALES.001", "SALE0195.001"},
        {"sales.001", twin},
        {"SALES.002", "SALE0195.002"}}},
      {"twins by an extension in another case",
       "SALES",
       {"sales.use", "SALES.USE"},
       {{"sales.use", "SALE0195.use"}, {"SALES.USE", twin}}},
      {"an old copy in another case is the target",
       "SALES",
       {"SALES.001", "sale0195.001", "Sale0195.002", "SALES.002"},
       {{"SALES.001", "sale0195.001"}, {"SALES.002", "Sale0195.002"}}},
      {"the exact spelling wins over another case",
       "SALES",
       {"sale0195.001", "SALES.001", "SALE0195.001"},
       {{"SALES.001", "SALE0195.001"}}},
      {"a member that is its own target",
       "SALE0195",
       {"SALE0195.001", "Sale0195.002"},
       {{"SALE0195.001", "SALE0195.001"}, {"Sale0195.002", "Sale0195.002"}}},
      {"a target that is another member is refused",
       "SALE0195",
       {"sale0195.001", "SALE0195.001"},
       {{"sale0195.001", member}, {"SALE0195.001", twin}}},
      {"own target first, then its twin",
       "SALE0195",
       {"SALE0195.001", "sale0195.001"},
       {{"SALE0195.001", "SALE0195.001"}, {"sale0195.001", twin}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        Outline(PlanCopies(Listing(c.listing), c.search_name, "SALE0195")),
        c.plan)
        << c.what;
  }
}

// The form stands for a pattern of base names, not for one date: the monthly form of SALES accepts
// both SALE0195 and SALE1294, in upper or lower case. One digit more, as in SALE01950, no longer
// fits, and SS013195 fits the daily form only. With kNone just the members themselves are wanted.
TEST(WantedInListing, MembersAndTheCopiesOfThePeriodOfAnyDay) {
  EXPECT_TRUE(WantedInListing("sales.001", "SALES",
                              TargetBaseForm("SALES", Period::kMonthly)));
  EXPECT_TRUE(WantedInListing("sale0195.001", "SALES",
                              TargetBaseForm("SALES", Period::kMonthly)));
  EXPECT_TRUE(WantedInListing("Sale1294.002", "SALES",
                              TargetBaseForm("SALES", Period::kMonthly)));
  EXPECT_FALSE(WantedInListing("SALE01950.001", "SALES",
                               TargetBaseForm("SALES", Period::kMonthly)));
  EXPECT_FALSE(WantedInListing("SS013195.001", "SALES",
                               TargetBaseForm("SALES", Period::kMonthly)));
  EXPECT_TRUE(WantedInListing("SS013195.001", "SALES",
                              TargetBaseForm("SALES", Period::kDaily)));
  EXPECT_FALSE(WantedInListing("sale0195.001", "SALES",
                               TargetBaseForm("SALES", Period::kNone)));
  EXPECT_FALSE(
      WantedInListing(".001", "SALES", TargetBaseForm("SALES", Period::kNone)));
}

// ForBase may leave entries out, but never one that would change the plan for that base. The whole
// listing serves as the reference, so no expected plan is written out here.
TEST(ListingByBase, EachBaseGetsThePlanOfTheWholeListing) {
  // For SALE1294 the split must keep both spellings of the .001 copy, since the exact one, listed
  // later, has to win. For SALE0195 it must keep the copy that sales.002 would replace. SALE1194
  // has no copies in the listing, so its plan rests on the members alone.
  const std::vector<DirectoryEntry> listing =
      Listing({"SALES.001", "sale1294.001", "SALE0195.002", "sales.002",
               "SALE1294.001", "OTHER.001", "SALE1294", "SALES.003"});
  const ListingByBase split(listing, "SALES");
  for (const char* base : {"SALE1294", "SALE0195", "SALE1194"})
    EXPECT_EQ(Outline(PlanCopies(split.ForBase(base), "SALES", base)),
              Outline(PlanCopies(listing, "SALES", base)))
        << base;
}

}  // namespace
}  // namespace kepstamp
