// The text conversions at the Windows edge, and how the program's name is
// skipped on a Windows command line. Pure: run on every platform.
#include "platform/win32_text.h"

#include <gtest/gtest.h>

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

TEST(Win32Text, ConsoleLinesEndInCrLf) {
  EXPECT_EQ(WithCrLf("one\ntwo\n"), "one\r\ntwo\r\n");
  EXPECT_EQ(WithCrLf("\nHit any key"), "\r\nHit any key");
  EXPECT_EQ(WithCrLf("kept\r\n"), "kept\r\n");
  EXPECT_EQ(WithCrLf(""), "");
}

}  // namespace
}  // namespace kepstamp::win32
