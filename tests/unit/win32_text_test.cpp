// The text conversions at the Windows edge, and how the program's name is
// skipped on a Windows command line. Pure: run on every platform.
#include <gtest/gtest.h>

#include "platform/win32/text.h"

namespace kepstamp::win32 {
namespace {

TEST(Win32Text, Utf8AndUtf16RoundTrip) {
  const std::u16string cases[] = {
      u"SALES.001",
      u"ABÜ2395W.001",
      u"\U0001F4BE.DAT",                           // a pair of surrogates
      std::u16string(1, char16_t(0xD800)) + u"X",  // an unpaired surrogate
      std::u16string(1, char16_t(0xDC00)),
  };
  for (const std::u16string& name : cases) {
    const std::string utf8 = Utf16ToUtf8(std::u16string_view(name));
    EXPECT_EQ(Utf8ToUtf16<char16_t>(utf8), name);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"ABÜ")), "AB\xC3\x9C");
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"\U0001F4BE")),
            "\xF0\x9F\x92\xBE");
}

// An unpaired surrogate is one three-byte form (WTF-8), never split into
// bytes that would each count as a character, and it comes back whole.
TEST(Win32Text, AnUnpairedSurrogateIsItsThreeByteForm) {
  const std::u16string high = u"S" + std::u16string(1, char16_t(0xD800));
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(high)), "S\xED\xA0\x80");
  EXPECT_EQ(Utf8ToUtf16<char16_t>("S\xED\xA0\x80"), high);
  const std::u16string low_then_high =
      std::u16string(1, char16_t(0xDFFF)) + std::u16string(1, char16_t(0xDBFF));
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(low_then_high)),
            "\xED\xBF\xBF\xED\xAF\xBF");
  EXPECT_EQ(Utf8ToUtf16<char16_t>("\xED\xBF\xBF\xED\xAF\xBF"), low_then_high);
}

TEST(Win32Text, BytesThatAreNotUtf8StandForTheirLatin1Character) {
  EXPECT_EQ(Utf8ToUtf16<char16_t>("AB\xDC"), u"ABÜ");             // Latin-1 Ü
  EXPECT_EQ(Utf8ToUtf16<char16_t>("\xC3"), u"\u00C3");            // cut short
  EXPECT_EQ(Utf8ToUtf16<char16_t>("\xC0\xAF"), u"\u00C0\u00AF");  // overlong
  EXPECT_EQ(Utf8ToUtf16<char16_t>("\xF4\x90\x80\x80").size(),
            4u);  // > U+10FFFF
}

TEST(Win32Text, TheProgramNameIsSkippedAsWindowsFindsIt) {
  struct Case {
    std::u16string_view line, rest;
  } cases[] = {
      {u"kepstamp SALES /W", u"SALES /W"},
      {u"kepstamp.exe", u""},
      {u"\"C:\\Program Files\\kepstamp.exe\" SALES", u"SALES"},
      {u"\"C:\\a b\"\\kepstamp \t SALES  /D ", u"SALES  /D "},
      {u"kepstamp \"SALES\" /W", u"\"SALES\" /W"},  // quotes stay, as on DOS
      {u"\"unclosed name SALES", u""},
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfterProgramName(c.line), c.rest)
        << std::string(c.line.begin(), c.line.end());
}

// The console's text in pieces of a small buffer, put together again.
std::u16string InUtf16Pieces(std::string_view text, std::size_t room) {
  std::u16string whole;
  char16_t buffer[8];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = NextUtf16Piece(text, from, buffer, room, &filled);
    EXPECT_GT(filled, 0u);
    whole.append(buffer, filled);
  }
  return whole;
}

std::string InBytePieces(std::string_view text, std::size_t room) {
  std::string whole;
  char buffer[8];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = NextBytePiece(text, from, buffer, room, &filled);
    EXPECT_GT(filled, 0u);
    whole.append(buffer, filled);
  }
  return whole;
}

TEST(Win32Text, ConsoleLinesEndInCrLfWhateverThePieces) {
  struct Case {
    std::string_view text, bytes;
    std::u16string_view units;
  } cases[] = {
      {"one\ntwo\n", "one\r\ntwo\r\n", u"one\r\ntwo\r\n"},
      {"\nHit any key", "\r\nHit any key", u"\r\nHit any key"},
      {"kept\r\n", "kept\r\n", u"kept\r\n"},
      {"", "", u""},
      {"\n\n", "\r\n\r\n", u"\r\n\r\n"},
      {"AB\xC3\x9C\n", "AB\xC3\x9C\r\n", u"AB\u00DC\r\n"},
      {"\xF0\x9F\x92\xBE\xF0\x9F\x92\xBE", "\xF0\x9F\x92\xBE\xF0\x9F\x92\xBE",
       u"\U0001F4BE\U0001F4BE"},
      {"S\xED\xA0\x80\n", "S\xED\xA0\x80\r\n", u"S\xD800\r\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t room : {2u, 3u, 8u}) {
      EXPECT_EQ(InBytePieces(c.text, room), c.bytes) << c.text << room;
      EXPECT_EQ(InUtf16Pieces(c.text, room), c.units) << c.text << room;
    }
  }
}

}  // namespace
}  // namespace kepstamp::win32
