// The command line of the real binary: messages, exit codes, and that a run
// ended by the command line writes nothing.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Gives the real binary one command line after another and checks its standard output, its
// standard error and its exit code. The clock stands at a month end and the set has members to
// copy, so a command line that is wrongly let through leaves files behind, which the snapshots
// show. The later tests run command lines that are accepted and read the copy and the log instead.
class CommandLine : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // 31 January 1995 closes the month; a Tuesday, so no week.
    dir_.Write("SALES.001", "ledger\n");
    dir_.Write("SALES.USE", "users\n");
  }
};

TEST_F(CommandLine, EndsWithMessagesAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int exit_code;
    // Left out, it demands that standard error stay empty.
    std::string err = "";  // the words for the people who run it
  };
  // Starts with the closing quote of the option that a case puts before it: "/X" and "/?" are
  // warned about, yet the run still exits with 0.
  const std::string no_period =
      "\" selects no period: the set \"SALES\" is never copied (the periods "
      "are /D, /W and /M)\n";
  const std::string syntax =
      "Please read the Docs, and Execute according to Syntax!\n";
  // Each case adds the second line, which names the argument in upper case even when it was given
  // as sales.dat.
  const std::string extension =
      "Please leave of the extension, Execute in same directory\n";
  // An empty or refused command line exits with 0, a bad set name with 255. /M alone is taken as
  // an option, which leaves the set name empty. Where /W and /D meet, in either order and even
  // within one argument, a win for /D would show as a copy, because every day closes a daily
  // period.
  const Case cases[] = {
      {{}, syntax, 0},
      {{"   "}, syntax, 0},
      {{"", ""}, syntax, 0},
      {{"SALES.DAT", "/M"},
       extension + "SALES.DAT is not an acceptable "
                   "Search name\n",
       0},
      {{"sales.dat"},
       extension + "SALES.DAT is not an acceptable "
                   "Search name\n",
       0},
      {{"/M"},
       "\nBad file name in module KEPSTAMP at address 0002:0010\n",
       255,
       "kepstamp: the set name is empty (Bad file name at 0002:0010)\n"},
      {{"ABCDEFGHIJ", "/D"},
       "\nBad file name in module KEPSTAMP at address 0002:0010\n",
       255,
       "kepstamp: the set name \"ABCDEFGHIJ\" is longer than eight characters "
       "(Bad file name at 0002:0010)\n"},
      {{"SA*ES", "/D"},
       "\nBad file name in module KEPSTAMP at address 0002:0010\n",
       255,
       "kepstamp: the set name \"SA*ES\" holds *, which no DOS name may hold "
       "(Bad file name at 0002:0010)\n"},
      {{"C:SALES"},
       "\nDevice unavailable in module KEPSTAMP at address 0002:0020\n",
       255,
       "kepstamp: the set name \"C:SALES\" starts with a drive letter: the set "
       "must be in the current directory (Device unavailable at 0002:0020)\n"},
      {{"SALES", "/X"}, "", 0, "kepstamp: warning: \"/X" + no_period},
      {{"SALES", "/W", "/D"}, "", 0},  // /W wins: not a Saturday
      {{"SALES /D /W"}, "", 0},
      {{"SALES", "/?"}, "", 0, "kepstamp: warning: \"/?" + no_period},
  };
  const Snapshot before = TakeSnapshot(dir_);
  for (const Case& c : cases) {
    std::string shown;
    // The brackets keep the arguments apart in a failure message: two empty ones show as [][], one
    // of three blanks as [   ].
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    RunResult result = RunKepstamp(dir_, c.args);
    EXPECT_EQ(result.out, c.out) << shown;
    EXPECT_EQ(result.err, c.err) << shown;
    EXPECT_EQ(result.exit_code, c.exit_code) << shown;
    EXPECT_EQ(TakeSnapshot(dir_), before) << shown;
  }
}

// Had /W won, this Tuesday would have written nothing; had /D won, the copy would be SS013195.001.
TEST_F(CommandLine, LowerCaseOptionsAndSeparateArgumentsWork) {
  // /m/w/d: /M wins, and 31 January closes the month.
  RunResult result = RunKepstamp(dir_, {"sales", "/m/w/d"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
}

// Runs /D alone; the tests above cover it beside other options. 31 January closes both the day and
// the month, so the name tells which was used: SS013195 holds month, day and year, SALE0195 only
// month and year.
TEST_F(CommandLine, DailyBeatsNothingButLosesToTheOthers) {
  RunResult result = RunKepstamp(dir_, {"SALES", "/D"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SS013195.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SS013195 on 01/31/95 at 11:58 PM\r\n");
}

}  // namespace
}  // namespace kepstamp::e2e
