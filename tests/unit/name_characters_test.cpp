// The characters of a name: UTF-8 sequences, else single bytes.
#include "core/name_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kepstamp {
namespace {

TEST(NameCharacters, Utf8SequencesWhenValidElseBytes) {
  struct Case {
    std::string name;
    std::vector<std::string> characters;
  };
  const Case cases[] = {
      {"", {}},
      {"AB", {"A", "B"}},
      {"A\xc3\x9c", {"A", "\xc3\x9c"}},
      {"\xf0\x9f\x98\x80!", {"\xf0\x9f\x98\x80", "!"}},
      {"A\xc3", {"A", "\xc3"}},        // cut short
      {"\xc0\xaf", {"\xc0", "\xaf"}},  // overlong
      // An unpaired surrogate of a Windows name, carried as WTF-8.
      {"S\xed\xa0\x80", {"S", "\xed\xa0\x80"}},
      {"\xed\xa0", {"\xed", "\xa0"}},
      {"\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}},  // > U+10FFFF
      {"\xc3\x9c\xdc", {"\xc3", "\x9c", "\xdc"}},  // one bad byte: all bytes
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view character : NameCharacters(c.name))
      got.emplace_back(character);
    EXPECT_EQ(got, c.characters) << c.name;
  }
}

}  // namespace
}  // namespace kepstamp
