// The one case-blind comparison of names, beyond ASCII.
#include "core/dos_name.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

TEST(SameDosName, IgnoresTheCaseOfEveryLetterOneCharacterForOne) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"SALES.001", "sales.001", true},
      {"K\xc3\x84SE", "k\xc3\xa4se", true},              // KÄSE käse
      {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9", true},  // ÉTÉ été
      {"STRA\xc3\x9f"
       "E",
       "stra\xc3\x9f"
       "e",
       true},  // ß stays ß
      {"STRASSE",
       "stra\xc3\x9f"
       "e",
       false},                                             // one for one
      {"\xce\xa3\xce\x99\xce\x93\xce\x9c\xce\x91",         // ΣΙΓΜΑ
       "\xcf\x83\xce\xb9\xce\xb3\xce\xbc\xce\xb1", true},  // σιγμα
      {"\xce\xa3", "\xcf\x82", true},                      // Σ, final ς
      {"\xd0\x94\xd0\x90\xd0\x9d", "\xd0\xb4\xd0\xb0\xd0\xbd", true},  // ДАН
      {"K\xc3\x84SE", "KASE", false},
      // Bytes that are not UTF-8 (Latin-1 from a DOS disk) compare as
      // themselves; the ASCII letters beside them still fold.
      {"K\xc4SE", "k\xc4se", true},
      {"K\xc4SE", "K\xe4SE", false},
      {"K\xc4SE", "K\xc3\x84SE", false},
      {"\xc4", "\xc3\x84", false},
      // Different lengths in bytes, one upper-case form: dotless i is I.
      {"\xc4\xb1", "I", true},
      {"SALES", "SALE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameDosName(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameDosName(c.b, c.a), c.same) << c.b << " / " << c.a;
    // The key of a lookup agrees with the comparison.
    EXPECT_EQ(DosNameKey(c.a) == DosNameKey(c.b), c.same) << c.a;
  }
}

TEST(UpperCaseName, UpperCasesCharactersAndKeepsOtherBytes) {
  EXPECT_EQ(UpperCaseName("k\xc3\xa4se"), "K\xc3\x84SE");
  EXPECT_EQ(UpperCaseName("stra\xc3\x9f"
                          "e"),
            "STRA\xc3\x9f"
            "E");
  EXPECT_EQ(UpperCaseName("k\xe4se"), "K\xe4SE");
  // A lone surrogate of a Windows name (WTF-8) is one character, kept.
  EXPECT_EQ(UpperCaseName("a\xed\xa0\x80"), "A\xed\xa0\x80");
}

TEST(DosNamePrefix, AnswersTheLengthOfTheMatchingStart) {
  EXPECT_EQ(DosNamePrefix("sale0195.001", "SALE"), 4u);
  EXPECT_EQ(DosNamePrefix("k\xc3\xa4s"
                          "e0195.001",
                          "K\xc3\x84SE"),
            5u);
  // An upper-case letter shorter than its lower-case one.
  EXPECT_EQ(DosNamePrefix("\xc4\xb1"
                          "X",
                          "I"),
            2u);
  EXPECT_EQ(DosNamePrefix("SAL", "SALE"), std::nullopt);
  EXPECT_EQ(DosNamePrefix("SALT0195", "SALE"), std::nullopt);
}

}  // namespace
}  // namespace kepstamp
