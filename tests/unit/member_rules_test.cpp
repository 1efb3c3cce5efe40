// Which entries belong to a file set, which members are copied, and the
// name each copy gets.
#include "copyset/member_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kepstamp {
namespace {

// The base is all that stands before the first dot, compared whole: SALES.001.BAK has the base
// SALES and belongs, .SALES has an empty base and does not, and SALESX or SALE fail because
// neither a prefix nor a longer name will do.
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
  // In Latin-1 these bytes are one letter in two cases, yet they must stay different names.
  EXPECT_FALSE(IsMemberName("\xe9T\xe9.001", "\xc9T\xc9"));  // ASCII only
}

// The text after the first dot decides, so SALES.001.BAK passes by its 001. A name without a dot
// is judged as if it were all extension: 123 passes, SALES fails.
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
    EXPECT_EQ(MemberQualifies(c.name), c.qualifies) << c.name;
}

TEST(TargetName, KeepsTheExtension) {
  EXPECT_EQ(TargetName("SALE0195", "SALES.001"), "SALE0195.001");
  EXPECT_EQ(TargetName("SALE0195", "sales.use"), "SALE0195.use");
  // Without a dot the whole name serves as the extension, which matches 123 qualifying above.
  EXPECT_EQ(TargetName("1230195", "123"), "1230195.123");
  // Longer extensions stay whole, so SALES.2024 and SALES.3024 do not meet.
  EXPECT_EQ(TargetName("SALE0195", "SALES.2024"), "SALE0195.2024");
  // The cut is at the first dot, not the last; cutting at the last would give SALE0195.BAK and
  // lose the 001.
  EXPECT_EQ(TargetName("SALE0195", "SALES.001.BAK"), "SALE0195.001.BAK");
}

}  // namespace
}  // namespace kepstamp
