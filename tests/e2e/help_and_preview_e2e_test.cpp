// The help and version words of the real binary, and the preview's note
// that a weekly copy takes the name of the week before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

class HelpAndPreview : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    dir_.Write("SALES.001", "ledger\n");
    dir_.Write("-H.001", "a set named like the help word\n");
  }
};

// 31 January 1995 closes the month: a run would copy and write its log.
TEST_F(HelpAndPreview, HelpAndVersionWordsShowTheirTextAndWriteNothing) {
  const Snapshot before = TakeSnapshot(dir_);
  const std::string usage =
      "Usage: kepstamp NAME [/D | /W | /M] [/P] [/C] [/K:n]\n";
  std::string first_help;
  for (std::string word :
       {"--help", "/?", "--HELP", "--Help  ", "-h", "-H", "-?", "-h  "}) {
    RunResult result = RunKepstamp(dir_, {word});
    EXPECT_EQ(result.exit_code, 0) << word;
    EXPECT_EQ(result.err, "") << word;
    EXPECT_EQ(result.out.rfind(usage, 0), 0u) << word << ": " << result.out;
    // Every word shows the one help text.
    if (first_help.empty()) first_help = result.out;
    EXPECT_EQ(result.out, first_help) << word;
    EXPECT_EQ(TakeSnapshot(dir_), before) << word;
  }
  RunResult version = RunKepstamp(dir_, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out, "kepstamp " KEPSTAMP_VERSION "\n");
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(HelpAndPreview, TheHelpWordWithMoreIsAnOrdinaryRun) {
  RunResult result = RunKepstamp(dir_, {"-h", "/D"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("-H013195.001"), "a set named like the help word\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "-H was Copied to -H013195 on 01/31/95 at 11:58 PM\r\n");
}

std::string TodayLine(const std::string& preview) {
  const std::size_t start = preview.find("Today: ");
  if (start == std::string::npos) return "no Today line in: " + preview;
  return preview.substr(start, preview.find('\n', start) - start);
}

// 28 March and 4 April 2026 are both week 13: the copy of 4 April replaces
// the one of 28 March, and the preview says so on the days that lead to it.
TEST_F(HelpAndPreview, TodayLineNamesTheWeeklyCopyThatWillBeReplaced) {
  struct Case {
    std::vector<std::string> args;
    std::string when;
    std::string today_line;
  };
  const std::string replacing = ", replacing the copy of 03/28/26";
  const Case cases[] = {
      {{"SALES", "/W", "/P"},
       "2026-04-04 12:00:00",
       "Today: 04/04/26, closes the period: copies as SAL1326w" + replacing},
      {{"sales/w/p"},
       "2026-03-30 08:00:00",
       "Today: 03/30/26, closes no period; next copying day 04/04/26, copies "
       "as SAL1326w" +
           replacing},
      // The Saturday before: week 12 a week earlier, so nothing is replaced.
      {{"SALES", "/W", "/P"},
       "2026-03-28 12:00:00",
       "Today: 03/28/26, closes the period: copies as SAL1326w"},
      {{"SALES", "/W", "/P"},
       "2026-04-05 12:00:00",
       "Today: 04/05/26, closes no period; next copying day 04/11/26, copies "
       "as SAL1426w"},
      // Only weekly names repeat.
      {{"SALES", "/D", "/P"},
       "2026-04-04 12:00:00",
       "Today: 04/04/26, closes the period: copies as SS040426"},
  };
  const Snapshot before = TakeSnapshot(dir_);
  for (const Case& c : cases) {
    RunResult result = RunKepstamp(dir_, c.args, At(c.when));
    EXPECT_EQ(result.exit_code, 0) << c.when;
    EXPECT_EQ(TodayLine(result.out), c.today_line) << c.when;
  }
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

}  // namespace
}  // namespace kepstamp::e2e
