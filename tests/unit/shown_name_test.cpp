// Names on the console: no character a terminal acts on gets through raw.
#include "core/shown_name.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

TEST(ShownName, ControlCharactersAreEscapedByteByByte) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"SALES.001", "SALES.001"},
      {"S\x1b]0;x\x07", "S\\x1B]0;x\\x07"},
      {"S\n\x7f", "S\\x0A\\x7F"},
      // C1 controls in UTF-8: CSI, NEL, OSC.
      {"SALES.001\xc2\x9b"
       "2J",
       "SALES.001\\xC2\\x9B2J"},
      {"S\xc2\x85", "S\\xC2\\x85"},
      {"S\xc2\x9d", "S\\xC2\\x9D"},
      {"S\xc2\x80", "S\\xC2\\x80"},
      // Printable UTF-8 next to them stays as it is.
      {"\xc3\x9c"
       "BER\xc2\xa0",
       "\xc3\x9c"
       "BER\xc2\xa0"},
      // A lone byte of the C1 range, as a terminal reading bytes sees it.
      {"S\x9b"
       "2J",
       "S\\x9B2J"},
      {"S\x85", "S\\x85"},
      // Latin-1 letters from a DOS disk are shown as they are.
      {"\xc9T\xc9", "\xc9T\xc9"},
      {"S\xc2", "S\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace kepstamp
