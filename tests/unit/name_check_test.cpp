// The check that a search name is a valid DOS base name.
#include "copyset/name_check.h"

#include <gtest/gtest.h>

#include <string>

namespace kepstamp {
namespace {

TEST(NameCheckFailure, BadNamesAndDrives) {
  struct Case {
    std::string name;
    int failure;
  };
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
    EXPECT_EQ(NameCheckFailure(CheckName(c.name)), c.failure) << c.name;
  }
}

// What is wrong with a name, in the words that follow it, for the line on
// standard error: the first fault in the order of the check.
TEST(NameFaultWords, SayWhatIsWrong) {
  struct Case {
    std::string name;
    std::string words;
  };
  const Case cases[] = {
      {"SALES", ""},
      {"", "is empty"},
      {"C:", "is empty"},
      {"PAYROLL2024", "is longer than eight characters"},
      {"SA*ES*", "holds *, which no DOS name may hold"},
      {"S\tA", "holds \\x09, which no DOS name may hold"},
      {"1:SALES", "holds :, which no DOS name may hold"},
      {"C:SALES",
       "starts with a drive letter: the set must be in the current "
       "directory"},
      {"C:SA?", "holds ?, which no DOS name may hold"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameFaultWords(CheckName(c.name)), c.words) << c.name;
}

}  // namespace
}  // namespace kepstamp
