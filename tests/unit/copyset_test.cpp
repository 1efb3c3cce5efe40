// File-set membership, qualification, target names, the name check and the
// copy plan.
#include <gtest/gtest.h>

#include "copyset/copy_plan.h"
#include "copyset/member_rules.h"
#include "copyset/name_check.h"
#include "copyset/special_extensions.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

const SpecialExtensions& Special() {
  static const SpecialExtensions special =
      LoadSpecialExtensions(kSpecialExtensionData);
  return special;
}

TEST(LoadSpecialExtensions, SplitsAtCommasAndTrimsBlanks) {
  EXPECT_EQ(Special(), (SpecialExtensions{"USE", "LOG"}));
  EXPECT_EQ(LoadSpecialExtensions("A,  B ,C"),
            (SpecialExtensions{"A", "B", "C"}));
}

TEST(IsMemberName, BaseNameEqualsSearchNameIgnoringCase) {
  struct Case {
    std::string name;
    bool member;
  };
  const Case cases[] = {
      {"SALES.001", true},
      {"sales.001", true},
      {"Sales.Use", true},
      {"SALES", true},
      {"SALES.", true},
      {"SALES.001.BAK", true},
      {"SALESX.001", false},
      {"SALE.001", false},
      {".SALES", false},
      {"XSALES.001", false},
      {".kepstamp-AbC123.tmp", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsMemberName(c.name, "SALES"), c.member) << c.name;
  EXPECT_FALSE(IsMemberName("\xe9T\xe9.001", "\xc9T\xc9"));  // ASCII only
}

TEST(MemberQualifies, DigitRuleAndSpecialNames) {
  struct Case {
    std::string name;
    bool qualifies;
  };
  const Case cases[] = {
      {"SALES.001", true},     {"SALES.BAK", false},  {"SALES.USE", true},
      {"SALES.012", true},     {"SALES.LOG", true},   {"SALES.1", false},
      {"SALES.999", true},     {"SALES.000", true},   {"SALES.12A", false},
      {"SALES.A12", false},    {"sales.use", true},   {"SALES.Log", true},
      {"SALES.", false},       {"SALES.   ", false},  {"SALES.12", false},
      {"SALES.0123", true},    {"SALES.USED", false}, {"SALES.US", false},
      {"123", true},           {"SALES", false},      {"SALES. 12", false},
      {"SALES.001.BAK", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemberQualifies(c.name, Special()), c.qualifies) << c.name;
}

TEST(TargetName, KeepsTheExtension) {
  EXPECT_EQ(TargetName("SALE0195", "SALES.001"), "SALE0195.001");
  EXPECT_EQ(TargetName("SALE0195", "sales.use"), "SALE0195.use");
  EXPECT_EQ(TargetName("1230195", "123"), "1230195.123");
  // Longer extensions stay whole, so SALES.2024 and SALES.3024 do not meet.
  EXPECT_EQ(TargetName("SALE0195", "SALES.2024"), "SALE0195.2024");
  EXPECT_EQ(TargetName("SALE0195", "SALES.001.BAK"), "SALE0195.001.BAK");
}

TEST(CheckSearchName, BadNamesAndDrives) {
  struct Case {
    std::string name;
    int failure;
  };
  const Case cases[] = {
      {"SALES", 0},    {"ABCDEFGH", 0},  {"$%'-@~`!", 0}, {"(){}^#&", 0},
      {"S A", 0},      {"\xe9T\xe9", 0}, {"", 64},        {"ABCDEFGHI", 64},
      {"S\"", 64},     {"S+", 64},       {"S,", 64},      {"S;", 64},
      {"S<", 64},      {"S=", 64},       {"S>", 64},      {"S[", 64},
      {"S]", 64},      {"S|", 64},       {"S*", 64},      {"S?", 64},
      {"S\\", 64},     {"S\t", 64},      {"S\x1f", 64},   {"SA:B", 64},
      {"C:SALES", 68}, {"c:SALES", 68},  {"C:", 64},      {"1:SALES", 64},
  };
  for (const Case& c : cases) {
    Failure failure = CheckSearchName(c.name);
    EXPECT_EQ(failure.number, c.failure) << c.name;
  }
  EXPECT_EQ(CheckSearchName("").point, kPointNameCheck);
  EXPECT_EQ(CheckSearchName("C:SALES").point, kPointDriveCheck);
}

TEST(BuildCopyPlan, QualifyingMembersInListingOrder) {
  FakeSystem system;
  system.directory = {
      RegularFile("SALES.001"), RegularFile("SALES.BAK"),
      RegularFile("OTHER.002"), RegularFile("SALES.USE"),
      RegularFile("SALES.012"), RegularFile("SALES.LOG"),
      RegularFile("SALES.1"),
  };
  CopyPlanResult result = BuildCopyPlan(system, "SALES", "SALE0195", Special());
  EXPECT_FALSE(result.failure);
  std::vector<std::string> targets;
  for (const PlannedCopy& copy : result.plan) targets.push_back(copy.target);
  EXPECT_EQ(targets,
            (std::vector<std::string>{"SALE0195.001", "SALE0195.USE",
                                      "SALE0195.012", "SALE0195.LOG"}));
  EXPECT_EQ(result.plan[0].source, "SALES.001");
}

TEST(BuildCopyPlan, SkipsWhatIsNotARegularFile) {
  DirectoryEntry directory;  // neither is a regular file
  directory.name = "sales.002";
  DirectoryEntry fifo;
  fifo.name = "SALES.003";
  FakeSystem system;
  system.directory = {directory, fifo, RegularFile("sales.004")};
  CopyPlanResult result = BuildCopyPlan(system, "SALES", "SALE0195", Special());
  ASSERT_EQ(result.plan.size(), 1u);
  EXPECT_EQ(result.plan[0].source, "sales.004");
  EXPECT_EQ(result.plan[0].target, "SALE0195.004");
}

TEST(BuildCopyPlan, BadNameFailsBeforeTheSearch) {
  FakeSystem system;
  system.directory = {RegularFile("ABCDEFGHIJ.001")};
  CopyPlanResult result =
      BuildCopyPlan(system, "ABCDEFGHIJ", "ABCD0195", Special());
  EXPECT_EQ(result.failure.number, kBadFileName);
  EXPECT_EQ(system.listings, 0);
}

TEST(BuildCopyPlan, UnreadableDirectoryIsAFailureNotAnEmptySet) {
  FakeSystem system;
  system.listing_failure = kPathFileAccessError;
  CopyPlanResult result = BuildCopyPlan(system, "SALES", "SALE0195", Special());
  EXPECT_EQ(result.failure.number, kPathFileAccessError);
  EXPECT_EQ(result.failure.point, kPointDirectorySearch);
}

// One plan, one listing: what is copied where, and what is refused.
TEST(PlanCopies, NoTwoMembersShareATargetAndNoMemberIsATarget) {
  struct Case {
    const char* what;
    std::string search_name;
    std::vector<std::string> listing;
    // source -> target, or source -> "!" + refusal
    std::vector<std::pair<std::string, std::string>> plan;
  };
  const std::string twin = std::string("!") + kTwinTarget;
  const std::string member = std::string("!") + kTargetIsMember;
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
    std::vector<DirectoryEntry> listing;
    for (const std::string& name : c.listing)
      listing.push_back(RegularFile(name));
    CopyPlan plan = PlanCopies(listing, c.search_name, "SALE0195", Special());
    std::vector<std::pair<std::string, std::string>> got;
    for (const PlannedCopy& copy : plan)
      got.emplace_back(copy.source,
                       copy.refusal.empty() ? copy.target : "!" + copy.refusal);
    EXPECT_EQ(got, c.plan) << c.what;
  }
}

TEST(BuildCopyPlan, ListsOldCopiesButKeepsOnlyMembersAsTheSet) {
  FakeSystem system;
  system.directory = {RegularFile("SALES.001"), RegularFile("sale0195.001"),
                      RegularFile("SALE0295.001")};
  CopyPlanResult result = BuildCopyPlan(system, "SALES", "SALE0195", Special());
  ASSERT_EQ(result.plan.size(), 1u);
  EXPECT_EQ(result.plan[0].target, "sale0195.001");
  ASSERT_EQ(result.members.size(), 1u);
  EXPECT_EQ(result.members[0].name, "SALES.001");
}

}  // namespace
}  // namespace kepstamp
