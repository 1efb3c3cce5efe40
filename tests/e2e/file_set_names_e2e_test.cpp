// Names on case-sensitive file systems and in other alphabets: DOS names
// are one name whatever their case, copies never land on one another or on
// a member, and names reach the console without control bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const char kRefusedReport[] =
    "\nPath/File access error in module KEPSTAMP at address 0003:0010\n";

class FileSetNames : public RunTest {};

TEST_F(FileSetNames, CaseTwinsNeverShareATarget) {
  dir_.Write("SALES.001", "upper\n");
  dir_.Write("sales.001", "lower\n");
  dir_.Write("SALES.002", "other\n");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  // Which twin comes first is the directory's order: that one is copied.
  const std::string first =
      result.out.find("Cannot copy sales.001") == 0 ? "SALES.001" : "sales.001";
  const std::string second = first == "SALES.001" ? "sales.001" : "SALES.001";
  EXPECT_EQ(result.out, "Cannot copy " + second +
                            " to SALE0195.001: another member has the same "
                            "target\n" +
                            kRefusedReport);
  EXPECT_EQ(dir_.Read("SALE0195.001"), dir_.Read(first));
  EXPECT_EQ(dir_.Read("SALE0195.002"), "other\n");
  EXPECT_EQ(dir_.Read("SALES.001"), "upper\n");
  EXPECT_EQ(dir_.Read("sales.001"), "lower\n");
  EXPECT_FALSE(dir_.Exists("Kepstamp.log"));
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));
}

// Case is ignored beyond ASCII: KÄSE.001 and käse.002 are both members of
// the set käse, which is named KÄSE in its copies and its line; twins that
// differ only in a non-ASCII letter share a target and one is refused.
TEST_F(FileSetNames, CaseIsIgnoredForEveryLetter) {
  dir_.Write("K\xc3\x84SE.001", "upper\n");
  dir_.Write("k\xc3\xa4se.002", "lower\n");
  RunResult result =
      RunKepstamp(dir_, {"k\xc3\xa4se"}, At("1994-12-31 23:58:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("K\xc3\x84SE1294.001"), "upper\n");
  EXPECT_EQ(dir_.Read("K\xc3\x84SE1294.002"), "lower\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "K\xc3\x84SE was Copied to K\xc3\x84SE1294 on 12/31/94 at 11:58 "
            "PM\r\n");

  TempDir twins;
  twins.Write("K\xc3\x84SE.001", "upper\n");
  twins.Write("K\xc3\xa4SE.001", "lower\n");
  // Neither is a member of KASE: its copying day copies nothing.
  result = RunKepstamp(twins, {"KASE"}, At("1994-12-31 23:58:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(Names(twins),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "K\xc3\x84SE.001", "K\xc3\xa4SE.001"}));
  EXPECT_TRUE(
      twins.Read("Kepstamp.log").rfind("KASE was Copied to KASE1294", 0) == 0);
  result = RunKepstamp(twins, {"k\xc3\xa4se"}, At("1994-12-31 23:59:00"));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_NE(result.out.find(" to K\xc3\x84SE1294.001: another member has the "
                            "same target\n"),
            std::string::npos)
      << result.out;
  // No line for the set whose copy was refused.
  EXPECT_EQ(twins.Read("Kepstamp.log").find("\xc3\x84SE was"),
            std::string::npos);
}

TEST_F(FileSetNames, NoMemberIsEverReplaced) {
  // With this name the January copies are named like the members.
  dir_.Write("SALE0195.001", "upper\n");
  dir_.Write("sale0195.001", "lower\n");
  dir_.Write("SALE0195.002", "alone\n");
  RunResult result = RunKepstamp(dir_, {"SALE0195"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_NE(result.out.find("Cannot copy "), std::string::npos);
  EXPECT_NE(result.out.find(kRefusedReport), std::string::npos);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "upper\n");
  EXPECT_EQ(dir_.Read("sale0195.001"), "lower\n");
  EXPECT_EQ(dir_.Read("SALE0195.002"), "alone\n");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "SALE0195.001", "SALE0195.002", "sale0195.001"}));
}

TEST_F(FileSetNames, AnOldCopyInAnotherCaseIsReplacedNotDoubled) {
  dir_.Write("SALES.001", "new\n");
  dir_.Write("SALES.USE", "users\n");
  dir_.Write("sale0195.001", "old copy from a DOS disk\n");
  dir_.Write("Sale0195.use", "old users\n");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "SALES.001",
                             "SALES.USE", "Sale0195.use", "sale0195.001"}));
  EXPECT_EQ(dir_.Read("sale0195.001"), "new\n");
  EXPECT_EQ(dir_.Read("Sale0195.use"), "users\n");
}

// Two spellings of one old copy, as a case-sensitive file system can hold
// them: the one the run names, as /P shows it (the run's own spelling when
// it is there, else the first the directory lists), is replaced, and the
// other is left as it was.
TEST_F(FileSetNames, OfTwoSpellingsOfAnOldCopyOnlyTheOneNamedIsReplaced) {
  struct Case {
    std::vector<std::string> spellings;
    bool own_spelling_there;  // else the first the listing shows is named
  };
  const Case cases[] = {
      {{"SALE0195.001", "sale0195.001"}, true},
      {{"sale0195.001", "Sale0195.001"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "new\n");
    for (const std::string& name : c.spellings) dir.Write(name, name + "\n");
    RunResult preview = RunKepstamp(dir, {"SALES", "/P"});
    EXPECT_EQ(preview.exit_code, 0) << c.spellings[0];
    const std::string shown = "  SALES.001 -> ";
    const std::size_t at = preview.out.find(shown);
    ASSERT_NE(at, std::string::npos) << preview.out;
    const std::string named =
        preview.out.substr(at + shown.size(), c.spellings[0].size());
    if (c.own_spelling_there) {
      EXPECT_EQ(named, "SALE0195.001");
    }

    RunResult result = RunKepstamp(dir, {"SALES"});
    EXPECT_EQ(result.exit_code, 0) << named;
    EXPECT_EQ(result.out, "") << named;
    for (const std::string& name : c.spellings)
      EXPECT_EQ(dir.Read(name), name == named ? "new\n" : name + "\n") << name;
    std::vector<std::string> names = {"Kepstamp.log", "Kepstamp.run",
                                      "SALES.001"};
    names.insert(names.end(), c.spellings.begin(), c.spellings.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Names(dir), names) << named;
  }
}

TEST_F(FileSetNames, Utf8NamesAreCutByCharacters) {
  struct Case {
    std::vector<std::string> args;
    std::string when, target;
  };
  const Case cases[] = {
      {{"AB\xc3\x9c", "/W"},
       "1995-06-10 23:58:00",
       "AB\xc3\x9c"
       "2395w"},
      {{"\xc3\x9c"
        "BER\xc3\x84"},
       "1995-01-31 23:58:00",
       "\xc3\x9c"
       "BER0195"},
      {{"\xc3\x84"
        "RGER\xc3\x9c",
        "/D"},
       "1995-01-31 23:58:00",
       "\xc3\x84\xc3\x9c"
       "013195"},
      // The limit of eight counts characters too: five, and eight.
      {{"\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84", "/D"},
       "1995-01-31 23:58:00",
       "\xc3\x84\xc3\x84"
       "013195"},
      {{"\xc3\x9c"
        "BERS\xc3\x84TZ",
        "/M"},
       "1995-01-31 23:58:00",
       "\xc3\x9c"
       "BER0195"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(c.args[0] + ".001", "data\n");
    RunResult result = RunKepstamp(dir, c.args, At(c.when));
    EXPECT_EQ(result.exit_code, 0) << c.target;
    EXPECT_EQ(dir.Read(c.target + ".001"), "data\n") << c.target;
  }
}

TEST_F(FileSetNames, ControlBytesInNamesAreShownEscaped) {
  // A name that would retitle the terminal, one that fakes a line, and one
  // with a C1 control (CSI, as UTF-8) that would erase the screen.
  dir_.Write("SALES.\x1b]0;owned\x07", "x");
  dir_.Write(
      "SALES.001\xc2\x9b"
      "2J",
      "w");
  dir_.Write("SALES.001\nSALES.002 -> SALE0195.002", "y");
  dir_.Write("sales.001\nSALES.002 -> SALE0195.002", "z");
  RunResult preview = RunKepstamp(dir_, {"SALES", "/P"});
  EXPECT_EQ(preview.exit_code, 1);  // the two names for one target
  EXPECT_EQ(preview.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(preview.out.find('\x07'), std::string::npos);
  EXPECT_EQ(preview.out.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(preview.out.find("  SALES.001\\xC2\\x9B2J -> SALE0195.001\\xC2"
                             "\\x9B2J\n"),
            std::string::npos);
  EXPECT_NE(preview.out.find("  SALES.\\x1B]0;owned\\x07: not copied, "),
            std::string::npos);
  EXPECT_NE(preview.out.find("SALES.001\\x0ASALES.002 -> SALE0195.002"),
            std::string::npos);
  // Which of the two comes first is the directory's order.
  const std::size_t problems = preview.out.find("\nProblems:\n  ");
  ASSERT_NE(problems, std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("\\x0ASALES.002 -> SALE0195.002 -> SALE0195.001"
                             "\\x0ASALES.002 -> SALE0195.002: another member "
                             "has the same target\n",
                             problems),
            std::string::npos)
      << preview.out;
  // Every line is one the preview makes, none a name's: four members.
  std::size_t member_lines = 0;
  for (std::size_t at = 0;
       (at = preview.out.find("\n  ", at)) != std::string::npos &&
       at < problems;
       ++at)
    ++member_lines;
  EXPECT_EQ(member_lines, 4u);

  RunResult run = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(run.out.find("\\x0ASALES.002 -> SALE0195.002 to SALE0195.001"
                         "\\x0ASALES.002 -> SALE0195.002: another member"),
            std::string::npos);
  EXPECT_EQ(run.out.find("\nSALES.002"), std::string::npos);
}

}  // namespace
}  // namespace kepstamp::e2e
