// The activity log and the run marker, as the real binary leaves them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
const std::string kCtrlZ(1, '\x1a');

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime is not installed";
    dir_.Write("SALES.001", "ledger\n");
  }
  TempDir dir_;
};

TEST_F(Records, TheLineGoesAtTheEndOrOverTheFirstCtrlZNearIt) {
  const std::string old_lines =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  const std::string far_back = kCtrlZ + std::string(200, 'x');
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {old_lines, old_lines + kLine},
      {old_lines + kCtrlZ, old_lines + kLine},
      {kCtrlZ, kLine},
      // Bytes after the mark that the line does not reach stay.
      {old_lines + kCtrlZ + std::string(100, 'q'),
       old_lines + kLine + std::string(100 - (kLine.size() - 1), 'q')},
      {old_lines + kCtrlZ + "ab" + kCtrlZ, old_lines + kLine},
      // A mark further back than 128 bytes is just data.
      {far_back, far_back + kLine},
      {"no line end", "no line end" + kLine},
  };
  for (const Case& c : cases) {
    dir_.Write("Kepstamp.log", c.before);
    RunResult result = RunKepstamp(dir_, {"SALES"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(dir_.Read("Kepstamp.log"), c.after) << c.before.size();
  }
}

TEST_F(Records, MarkerIsEmptiedAndALogInAnyCaseIsTheLog) {
  dir_.Write("KEPSTAMP.LOG", "DOS line\r\n" + kCtrlZ);
  dir_.Write("KEPSTAMP.RUN", "left from before");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"KEPSTAMP.LOG", "KEPSTAMP.RUN",
                                      "SALE0195.001", "SALES.001"}));
  EXPECT_EQ(dir_.Read("KEPSTAMP.LOG"), "DOS line\r\n" + kLine);
  EXPECT_EQ(dir_.Read("KEPSTAMP.RUN"), "");
}

TEST_F(Records, ReadOnlyLogFailsAfterTheCopiesAndLeavesTheMarker) {
  dir_.Write("Kepstamp.log", "old\r\n", 0444);
  dir_.Write("Kepstamp.run", "marker", 0644);
  RunResult result = RunKepstamp(dir_, {"SALES"}, AsNobody(dir_));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nPath/File access error in module KEPSTAMP at address "
            "0004:0010\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), "old\r\n");
  EXPECT_EQ(dir_.Read("Kepstamp.run"), "marker");
}

TEST_F(Records, DirectoryNamedLikeTheLog) {
  ASSERT_EQ(::mkdir(dir_.PathOf("Kepstamp.log").c_str(), 0755), 0);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nPath/File access error in module KEPSTAMP at address "
            "0004:0010\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));
}

TEST_F(Records, DirectoryNamedLikeTheMarker) {
  ASSERT_EQ(::mkdir(dir_.PathOf("Kepstamp.run").c_str(), 0755), 0);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nPath/File access error in module KEPSTAMP at address "
            "0005:0010\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

TEST_F(Records, NoTemporaryFileIsLeftBehind) {
  dir_.Write("SALES.002", std::string(3 << 20, 'z'));
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  for (const std::string& name : Names(dir_))
    EXPECT_NE(name.front(), '.') << name;
  EXPECT_EQ(dir_.Read("SALE0195.002"), std::string(3 << 20, 'z'));
}

}  // namespace
}  // namespace kepstamp::e2e
