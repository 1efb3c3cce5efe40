// The command-text normalisation and parser.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

// Only spaces are dropped, and only at the front. Upper-casing covers a to z alone: the brace
// right after z in ASCII stays, and so does a Latin-1 letter. The NUL case gives its length, 6,
// because a string built from the bare literal would end at the NUL and test nothing.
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

// The name is the text before the first slash, without its trailing blanks. Among the period
// options /M beats /W and /W beats /D, whatever their order, so /D /W is weekly. No option at all
// means monthly, but options that name no period, such as /X, select none. An empty name before an
// option, as in /M alone, does not stop the run here.
TEST(ParseCommandText, SearchNameAndPeriod) {
  struct Case {
    std::string text;
    std::string search_name;
    Period period;
  };
  const Case cases[] = {
      {"SALES /M", "SALES", Period::kMonthly},
      {"SALES", "SALES", Period::kMonthly},
      {"SALES  ", "SALES", Period::kMonthly},
      {"SALES /D", "SALES", Period::kDaily},
      {"SALES /W", "SALES", Period::kWeekly},
      {"SALES /D /W", "SALES", Period::kWeekly},
      {"SALES /W /D", "SALES", Period::kWeekly},
      {"SALES /M/W/D", "SALES", Period::kMonthly},
      {"SALES /D /M", "SALES", Period::kMonthly},
      {"SALES /X", "SALES", Period::kNone},
      {"SALES /WEEKLY", "SALES", Period::kWeekly},
      {"SALES /MONTHLY", "SALES", Period::kMonthly},
      {"SALES   /W", "SALES", Period::kWeekly},
      {"SALES/D", "SALES", Period::kDaily},
      {"/M", "", Period::kMonthly},
      {"ABCDEFGHIJ /D", "ABCDEFGHIJ", Period::kDaily},
      {"SALES X /D", "SALES X", Period::kDaily},  // only trailing blanks go
      {"SALES /X/D", "SALES", Period::kDaily},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandText(c.text);
    EXPECT_EQ(parsed.search_name, c.search_name) << c.text;
    EXPECT_EQ(parsed.period, c.period) << c.text;
    EXPECT_FALSE(parsed.stop) << c.text;
    EXPECT_TRUE(parsed.messages.empty()) << c.text;
  }
}

// The option words as given, for a warning to name them.
TEST(ParseCommandText, TheOptionsAfterTheName) {
  EXPECT_EQ(ParseCommandText("SALES").options, "");
  EXPECT_EQ(ParseCommandText("SALES /X").options, "/X");
  EXPECT_EQ(ParseCommandText("SALES   /V /Q  ").options, "/V /Q");
  // The options are what remains once the preview, catch-up and keep words are gone, with the
  // blanks around them trimmed: /V/P leaves /V.
  EXPECT_EQ(ParseCommandText("SALES/V/P").options, "/V");
  EXPECT_EQ(ParseCommandText("SALES /P /C /V").options, "/V");
}

// Empty text is a case apart: it stops with the syntax line and selects no period, where a bare
// name would select monthly.
TEST(ParseCommandText, EmptyTextAsksForTheSyntax) {
  ParsedCommandLine parsed = ParseCommandText("");
  EXPECT_TRUE(parsed.stop);
  EXPECT_EQ(parsed.messages,
            std::vector<std::string>{"Please read the Docs, and Execute "
                                     "according to Syntax!"});
  EXPECT_EQ(parsed.search_name, "");
  EXPECT_EQ(parsed.period, Period::kNone);
}

// A dot anywhere in the name counts as an extension, even when the dot is the whole name.
TEST(ParseCommandText, NameWithExtensionIsRejectedWithTwoLines) {
  for (std::string text : {"SALES.DAT /M", "SALES.DAT", ". /D"}) {
    ParsedCommandLine parsed = ParseCommandText(text);
    EXPECT_TRUE(parsed.stop);
    // ASSERT, because the lines below index both messages.
    ASSERT_EQ(parsed.messages.size(), 2u) << text;
    EXPECT_EQ(parsed.messages[0],
              "Please leave of the extension, Execute in same directory");
    EXPECT_EQ(parsed.messages[1],
              parsed.search_name + " is not an acceptable Search name");
  }
  // The loop builds its expected line from the parsed name, so it would miss a wrong name; this
  // one spells the name out.
  EXPECT_EQ(ParseCommandText("SALES.DAT /M").messages[1],
            "SALES.DAT is not an acceptable Search name");
}

// The words are in upper case because the parser is given text that is already normalised.
// Trailing blanks do not count as more text.
TEST(ParseCommandText, HelpAndVersionOnlyAsTheWholeText) {
  for (std::string text : {"/?", "/?  ", "--HELP", "-H", "-H ", "-?"}) {
    EXPECT_EQ(ParseCommandText(text).request, CommandRequest::kHelp) << text;
    EXPECT_TRUE(ParseCommandText(text).stop) << text;
  }
  EXPECT_EQ(ParseCommandText("--VERSION").request, CommandRequest::kVersion);
  EXPECT_TRUE(ParseCommandText("--VERSION").stop);
  // Help brings no message of its own; the caller acts on the request.
  EXPECT_TRUE(ParseCommandText("--HELP").messages.empty());
  // Anything more is an ordinary command line.
  ParsedCommandLine sales_help = ParseCommandText("SALES /?");
  EXPECT_EQ(sales_help.request, CommandRequest::kRun);
  EXPECT_EQ(sales_help.search_name, "SALES");
  EXPECT_EQ(sales_help.period, Period::kNone);
  EXPECT_EQ(ParseCommandText("--HELP /D").request, CommandRequest::kRun);
  // Only a slash starts an option. With /D behind it, -H is no longer the whole text and becomes a
  // search name.
  ParsedCommandLine dash_h_daily = ParseCommandText("-H /D");
  EXPECT_EQ(dash_h_daily.request, CommandRequest::kRun);
  EXPECT_EQ(dash_h_daily.search_name, "-H");
  EXPECT_EQ(dash_h_daily.period, Period::kDaily);
  EXPECT_EQ(ParseCommandText("SALES -H").search_name, "SALES -H");
  EXPECT_EQ(ParseCommandText("-HELP").search_name, "-HELP");
}

// An extra word runs from its slash to the next blank or slash and is removed before the period is
// read. So /PM takes its M along, and the period is monthly only because no option is left. In /X
// /P the /X remains, and the period is none.
TEST(ExtractExtraOptions, PreviewAndCatchUpWordsAreTakenOut) {
  struct Case {
    std::string text;
    std::string name;
    Period period;
    bool preview, catch_up;
  };
  const Case cases[] = {
      {"SALES /P", "SALES", Period::kMonthly, true, false},
      {"SALES /W /PREVIEW", "SALES", Period::kWeekly, true, false},
      {"SALES/C/D", "SALES", Period::kDaily, false, true},
      {"SALES /CATCHUP /P /D", "SALES", Period::kDaily, true, true},
      {"SALES /PM", "SALES", Period::kMonthly, true,
       false},  // the M is the word's own
      {"/P SALES", "SALES", Period::kMonthly, true, false},
      {"SALES /C/W/P", "SALES", Period::kWeekly, true, true},
      {"SALES /X /P", "SALES", Period::kNone, true, false},
      {"SALES /D", "SALES", Period::kDaily, false, false},
      {"SALES /M/W/D", "SALES", Period::kMonthly, false, false},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandText(c.text);
    EXPECT_EQ(parsed.search_name, c.name) << c.text;
    EXPECT_EQ(parsed.period, c.period) << c.text;
    EXPECT_EQ(parsed.preview, c.preview) << c.text;
    EXPECT_EQ(parsed.catch_up, c.catch_up) << c.text;
    EXPECT_FALSE(parsed.stop) << c.text;
  }
  // Only the words go, not the blanks around them: without /PX and /C the text is "A ", then "/D
  // ".
  EXPECT_EQ(ExtractExtraOptions("A /PX/D /C").remaining, "A /D ");
  EXPECT_EQ(ExtractExtraOptions("A /K:7/D /KEEP:3").remaining, "A /D ");
  EXPECT_TRUE(ParseCommandText("/P").stop);  // nothing left: the syntax line
  EXPECT_EQ(ParseCommandText("SALES.DAT /P").messages.size(), 2u);
}

// A count that is not plainly 1 to 9999 keeps nothing from being removed
// by mistake: it is refused, and then no /K word counts.
TEST(ExtractExtraOptions, KeepWordsGiveTheCountOrAreRefused) {
  // Each word that starts with /K is taken as a keep word, so a misspelling such as /KEPT:7 is
  // refused and not ignored. A refusal leaves keep at 0 and hands back the word as given. Leading
  // zeros are allowed, so 0007 is 7. The twenty nines exceed 64 bits and must be refused, not
  // wrapped round to some smaller count.
  struct Case {
    std::string text;
    int keep;
    std::string refused;
  };
  const Case cases[] = {
      {"SALES /D", 0, ""},
      {"SALES /D /K:7", 7, ""},
      {"SALES /KEEP:30/D", 30, ""},
      {"/K:1 SALES", 1, ""},
      {"SALES /K:9999", 9999, ""},
      {"SALES /K:0007", 7, ""},
      {"SALES /K:3 /K:12", 12, ""},  // the largest removes the least
      {"SALES /K", 0, "/K"},
      {"SALES /KEEP", 0, "/KEEP"},
      {"SALES /K:", 0, "/K:"},
      {"SALES /K:0", 0, "/K:0"},
      {"SALES /K:10000", 0, "/K:10000"},
      {"SALES /K:99999999999999999999", 0, "/K:99999999999999999999"},
      {"SALES /K:-3", 0, "/K:-3"},
      {"SALES /K7", 0, "/K7"},
      {"SALES /K=7", 0, "/K=7"},
      {"SALES /KEPT:7", 0, "/KEPT:7"},
      {"SALES /K:7 /K:X", 0, "/K:X"},  // one refused: none counts
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = ParseCommandText(c.text);
    EXPECT_EQ(parsed.search_name, "SALES") << c.text;
    EXPECT_EQ(parsed.keep, c.keep) << c.text;
    EXPECT_EQ(parsed.keep_refused, c.refused) << c.text;
    // Refused words leave the options as well, so they are reported through keep_refused alone.
    EXPECT_EQ(parsed.options.find("/K"), std::string::npos) << c.text;
  }
  // Taken out, it never makes a command line that selects no period.
  EXPECT_EQ(ParseCommandText("SALES /K:7").period, Period::kMonthly);
  // With the keep word gone nothing is left, and the text counts as empty.
  EXPECT_TRUE(ParseCommandText("/K:7").stop);
}

}  // namespace
}  // namespace kepstamp
