// Text that DOS wrote, read in its code page.
#include "core/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kepstamp {
namespace {

TEST(FromCodePage437, EachUpperByteIsTheCharacterThePcShowed) {
  EXPECT_EQ(FromCodePage437("K\x8eSE"), "K\xc3\x84SE");    // KÄSE
  EXPECT_EQ(FromCodePage437("m\x81nze"), "m\xc3\xbcnze");  // münze
  EXPECT_EQ(FromCodePage437("STRA\xe1"
                            "E"),
            "STRA\xc3\x9f"
            "E");                                      // ß
  EXPECT_EQ(FromCodePage437("\x9e"), "\xe2\x82\xa7");  // ₧
  EXPECT_EQ(FromCodePage437("\xff"), "\xc2\xa0");      // no-break space
  EXPECT_EQ(FromCodePage437("SALES was Copied"), "SALES was Copied");
  // Every byte from 128 on is a character of its own, each another one.
  std::set<std::string> characters;
  for (int byte = 0x80; byte <= 0xff; ++byte) {
    const std::string read = FromCodePage437(std::string(1, char(byte)));
    EXPECT_TRUE(IsUtf8(read)) << byte;
    EXPECT_TRUE(read.size() == 2 || read.size() == 3) << byte;
    characters.insert(read);
  }
  EXPECT_EQ(characters.size(), 128u);
}

TEST(IsUtf8, WholeTextOfWellFormedSequences) {
  EXPECT_TRUE(IsUtf8(""));
  EXPECT_TRUE(IsUtf8("K\xc3\x84SE"));
  EXPECT_FALSE(IsUtf8("K\x8eSE"));
  EXPECT_FALSE(IsUtf8("K\xc3"));     // cut short
  EXPECT_FALSE(IsUtf8("\xc0\x80"));  // an overlong form
}

}  // namespace
}  // namespace kepstamp
