// The command-text normalisation and parser.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

TEST(NormalizeCommandText, DropsLeadingBlanksUpperCasesAsciiEndsAtCrOrNul) {
  struct Case {
    std::string raw;
    std::string normalized;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  sales /m", "SALES /M"},
      {"\tsales", "\tSALES"},  // a tab is no blank
      {"sales  ", "SALES  "},  // trailing blanks stay
      {"sa\rles", "SA"},
      {std::string("sa\0les", 6), "SA"},
      {"\xe9t\xe9", "\xe9T\xe9"},  // 8-bit bytes stay as they are
      {"z{a}", "Z{A}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeCommandText(c.raw), c.normalized) << c.raw;
}

TEST(ParseCommandText, SearchNameAndPeriodCode) {
  struct Case {
    std::string text;
    std::string search_name;
    std::string period_code;
  };
  const Case cases[] = {
      {"SALES /M", "SALES", "M"},
      {"SALES", "SALES", "M"},
      {"SALES  ", "SALES", "M"},
      {"SALES /D", "SALES", "D"},
      {"SALES /W", "SALES", "W"},
      {"SALES /D /W", "SALES", "W"},
      {"SALES /W /D", "SALES", "W"},
      {"SALES /M/W/D", "SALES", "M"},
      {"SALES /D /M", "SALES", "M"},
      {"SALES /X", "SALES", ""},
      {"SALES /WEEKLY", "SALES", "W"},
      {"SALES /MONTHLY", "SALES", "M"},
      {"SALES   /W", "SALES", "W"},
      {"SALES/D", "SALES", "D"},
      {"/M", "", "M"},
      {"ABCDEFGHIJ /D", "ABCDEFGHIJ", "D"},
      {"SALES X /D", "SALES X", "D"},  // only trailing blanks go
      {"SALES /X/D", "SALES", "D"},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandText(c.text);
    EXPECT_EQ(parsed.search_name, c.search_name) << c.text;
    EXPECT_EQ(parsed.period_code, c.period_code) << c.text;
    EXPECT_FALSE(parsed.stop) << c.text;
    EXPECT_TRUE(parsed.messages.empty()) << c.text;
  }
}

TEST(ParseCommandText, EmptyTextAsksForTheSyntax) {
  ParsedCommandLine parsed = ParseCommandText("");
  EXPECT_TRUE(parsed.stop);
  EXPECT_EQ(parsed.messages,
            std::vector<std::string>{"Please read the Docs, and Execute "
                                     "according to Syntax!"});
  EXPECT_EQ(parsed.search_name, "");
  EXPECT_EQ(parsed.period_code, "");
}

TEST(ParseCommandText, NameWithExtensionIsRejectedWithTwoLines) {
  for (std::string text : {"SALES.DAT /M", "SALES.DAT", ". /D"}) {
    ParsedCommandLine parsed = ParseCommandText(text);
    EXPECT_TRUE(parsed.stop);
    ASSERT_EQ(parsed.messages.size(), 2u) << text;
    EXPECT_EQ(parsed.messages[0],
              "Please leave of the extension, Execute in same directory");
    EXPECT_EQ(parsed.messages[1],
              parsed.search_name + " is not an acceptable Search name");
  }
  EXPECT_EQ(ParseCommandText("SALES.DAT /M").messages[1],
            "SALES.DAT is not an acceptable Search name");
}

TEST(ParseCommandText, HelpAndVersionOnlyAsTheWholeText) {
  for (std::string text : {"/?", "/?  ", "--HELP", "-H", "-H ", "-?"}) {
    EXPECT_EQ(ParseCommandText(text).request, CommandRequest::kHelp) << text;
    EXPECT_TRUE(ParseCommandText(text).stop) << text;
  }
  EXPECT_EQ(ParseCommandText("--VERSION").request, CommandRequest::kVersion);
  EXPECT_TRUE(ParseCommandText("--VERSION").stop);
  EXPECT_TRUE(ParseCommandText("--HELP").messages.empty());
  // Anything more is an ordinary command line.
  ParsedCommandLine sales_help = ParseCommandText("SALES /?");
  EXPECT_EQ(sales_help.request, CommandRequest::kRun);
  EXPECT_EQ(sales_help.search_name, "SALES");
  EXPECT_EQ(sales_help.period_code, "");
  EXPECT_EQ(ParseCommandText("--HELP /D").request, CommandRequest::kRun);
  ParsedCommandLine dash_h_daily = ParseCommandText("-H /D");
  EXPECT_EQ(dash_h_daily.request, CommandRequest::kRun);
  EXPECT_EQ(dash_h_daily.search_name, "-H");
  EXPECT_EQ(dash_h_daily.period_code, "D");
  EXPECT_EQ(ParseCommandText("SALES -H").search_name, "SALES -H");
  EXPECT_EQ(ParseCommandText("-HELP").search_name, "-HELP");
}

}  // namespace
}  // namespace kepstamp
