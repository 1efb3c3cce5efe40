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
      // Bidirectional controls, which reorder what a terminal shows:
      // SALES.001<U+202E>exe.TXT would read SALES.001TXT.exe.
      {"SALES.001\xe2\x80\xae"
       "exe.TXT",
       "SALES.001\\xE2\\x80\\xAEexe.TXT"},
      {"S\xd8\x9c", "S\\xD8\\x9C"},  // U+061C
      {"S\xe2\x80\x8e\xe2\x80\x8f", "S\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},
      {"S\xe2\x80\xaa", "S\\xE2\\x80\\xAA"},  // U+202A
      {"S\xe2\x81\xa6\xe2\x81\xa9", "S\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
      // The line and paragraph separators, which can fake a new line.
      {"S\xe2\x80\xa8\xe2\x80\xa9", "S\\xE2\\x80\\xA8\\xE2\\x80\\xA9"},
      // Their neighbours are shown as they are.
      {"S\xe2\x80\xaf\xe2\x81\xaa", "S\xe2\x80\xaf\xe2\x81\xaa"},
      // A backslash, so that every \x shown is an escape.
      {"S\\x41", "S\\x5Cx41"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

TEST(ShownPath, KeepsTheSeparatorsOfAWindowsPath) {
  EXPECT_EQ(ShownPath("C:\\Data\\R&D\x1b"), "C:\\Data\\R&D\\x1B");
  EXPECT_EQ(ShownPath("/srv/a\xe2\x80\xae"), "/srv/a\\xE2\\x80\\xAE");
}

}  // namespace
}  // namespace kepstamp
