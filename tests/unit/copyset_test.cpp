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

using testing::RegularFile;

// The list is parsed on the first call and then shared by the tests below; it is const, so no test
// can change it for the next one.
const SpecialExtensions& Special() {
  static const SpecialExtensions special =
      LoadSpecialExtensions(kSpecialExtensionData);
  return special;
}

TEST(LoadSpecialExtensions, SplitsAtCommasAndTrimsBlanks) {
  EXPECT_EQ(Special(), (SpecialExtensions{"USE", "LOG"}));
  // Blanks are dropped on both sides of a comma, and the order of the text is kept.
  EXPECT_EQ(LoadSpecialExtensions("A,  B ,C"),
            (SpecialExtensions{"A", "B", "C"}));
}

TEST(IsMemberName, BaseNameEqualsSearchNameIgnoringCase) {
  struct Case {
    std::string name;
    bool member;
  };
  // The base name ends at the first period, so SALES.001.BAK is a member and .SALES, whose base
  // name is empty, is not. A name without a period is all base name. The comparison is for the
  // whole base name: SALESX and SALE both fail against SALES.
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
  // The bytes E9 and C9 are the small and capital forms of one letter in Latin-1, yet they must
  // not match: only A to Z are folded.
  EXPECT_FALSE(IsMemberName("\xe9T\xe9.001", "\xc9T\xc9"));  // ASCII only
}

TEST(MemberQualifies, DigitRuleAndSpecialNames) {
  struct Case {
    std::string name;
    bool qualifies;
  };
  // Three digits at the start of the extension are enough, so SALES.0123 and SALES.001.BAK
  // qualify, while SALES.12 and SALES.12A do not. A special extension must match as a whole, in
  // either case: USE does, USED and US do not. A name without a period is judged as if it were the
  // extension itself, so 123 qualifies and SALES does not.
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
  // The extension keeps the case it has in the source name; only the base name is replaced.
  EXPECT_EQ(TargetName("SALE0195", "sales.use"), "SALE0195.use");
  // Without a period the whole name becomes the extension, in step with MemberQualifies, which
  // accepts 123.
  EXPECT_EQ(TargetName("1230195", "123"), "1230195.123");
  // Longer extensions stay whole, so SALES.2024 and SALES.3024 do not meet.
  EXPECT_EQ(TargetName("SALE0195", "SALES.2024"), "SALE0195.2024");
  // The split is at the first period, so everything behind it is carried over.
  EXPECT_EQ(TargetName("SALE0195", "SALES.001.BAK"), "SALE0195.001.BAK");
}

TEST(CheckSearchName, BadNamesAndDrives) {
  struct Case {
    std::string name;
    int failure;
  };
  // A drive gives 68 only with a letter before the colon and a name behind it; C: alone, 1:SALES
  // and SA:B are plain bad names with 64. The limit is eight characters: the name with two umlauts
  // takes ten bytes but counts as eight and passes, and one more E makes nine. Its literals are
  // split after the first character because a hex escape would otherwise take in the B and E that
  // follow as further digits.
  const Case cases[] = {
      {"SALES", 0},
      {"ABCDEFGH", 0},
      {"$%'-@~`!", 0},
      {"(){}^#&", 0},
      {"S A", 0},
      {"\xe9T\xe9", 0},
      {"", 64},
      {"ABCDEFGHI", 64},
      {"S\"", 64},
      {"S+", 64},
      {"S,", 64},
      {"S;", 64},
      {"S<", 64},
      {"S=", 64},
      {"S>", 64},
      {"S[", 64},
      {"S]", 64},
      {"S|", 64},
      {"S*", 64},
      {"S?", 64},
      {"S\\", 64},
      {"S\t", 64},
      {"S\x1f", 64},
      {"SA:B", 64},
      {"C:SALES", 68},
      {"c:SALES", 68},
      {"C:", 64},
      {"1:SALES", 64},
      // Eight characters, not bytes, when the name is UTF-8.
      {"\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84", 0},
      {"\xc3\x9c"
       "BERS\xc3\x84TZ",
       0},
      {"\xc3\x9c"
       "BERS\xc3\x84TZE",
       64},
      {"\xc9\xc9\xc9\xc9\xc9\xc9\xc9\xc9", 0},  // Latin-1: one a byte
      {"\xc9\xc9\xc9\xc9\xc9\xc9\xc9\xc9\xc9", 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSearchName(c.name), c.failure) << c.name;
  }
}

// Each entry is a regular file, and the order given is the order PlanCopies sees, which decides
// which of two twins is refused.
std::vector<DirectoryEntry> Listing(const std::vector<std::string>& names) {
  std::vector<DirectoryEntry> listing;
  for (const std::string& name : names) listing.push_back(RegularFile(name));
  return listing;
}

// What the plan says of a member: its target, or "!" and the reason.
std::vector<std::pair<std::string, std::string>> Outline(const CopyPlan& plan) {
  std::vector<std::pair<std::string, std::string>> outline;
  for (const PlannedMember& member : plan) {
    // For a refused member the reason stands in place of the target, so whatever its target field
    // holds is not checked.
    outline.emplace_back(
        member.source,
        member.decision == MemberDecision::kCopy
            ? member.target
            : "!" + std::string(DecisionReason(member.decision)));
  }
  return outline;
}

TEST(PlanCopies, EveryMemberInListingOrderWithItsDecision) {
  DirectoryEntry directory;  // not a regular file
  directory.name = "sales.002";
  std::vector<DirectoryEntry> listing =
      Listing({"SALES.001", "SALES.BAK", "OTHER.002", "SALES.USE", "SALES.012",
               "SALES.LOG", "SALES.1"});
  // The name sales.002 passes both the member test and the digit rule, so only the kind of the
  // entry can refuse it.
  listing.push_back(directory);
  EXPECT_EQ(Outline(PlanCopies(listing, "SALES", "SALE0195", Special())),
            (std::vector<std::pair<std::string, std::string>>{
                {"SALES.001", "SALE0195.001"},
                {"SALES.BAK", "!extension neither three digits nor USE or LOG"},
                {"SALES.USE", "SALE0195.USE"},
                {"SALES.012", "SALE0195.012"},
                {"SALES.LOG", "SALE0195.LOG"},
                {"SALES.1", "!extension neither three digits nor USE or LOG"},
                {"sales.002", "!not a regular file"}}));
  EXPECT_EQ(Outline(PlanCopies(Listing({"SALES.001"}), "SALES", "", Special())),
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
  // The first member to ask for a target holds it, even if that member is itself refused. With
  // sale0195.001 before SALE0195.001, the first is refused because its target is the other member,
  // and the second is then refused as a twin although the target is its own name. In the opposite
  // order SALE0195.001 is planned onto itself and just the later spelling is refused.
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
    EXPECT_EQ(Outline(PlanCopies(Listing(c.listing), c.search_name, "SALE0195",
                                 Special())),
              c.plan)
        << c.what;
  }
}

TEST(WantedInListing, MembersAndTheTargetNamesOfEachBase) {
  // The bases are complete names, not patterns: SALE0195 lets in sale0195.001, since case is
  // ignored, but SALE0295.001 is left out because no base in the list equals it. Members such as
  // sales.001 are wanted whatever the bases are.
  const std::vector<std::string> bases = {"SALE0195", ""};
  EXPECT_TRUE(WantedInListing("sales.001", "SALES", bases));
  EXPECT_TRUE(WantedInListing("sale0195.001", "SALES", bases));
  EXPECT_FALSE(WantedInListing("SALE0295.001", "SALES", bases));
  EXPECT_FALSE(WantedInListing(".001", "SALES", bases));  // no empty base
}

}  // namespace
}  // namespace kepstamp
