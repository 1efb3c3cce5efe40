// Runs that are killed, interrupted, or started many at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

class Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFakeTime()) GTEST_SKIP() << "libfaketime is not installed";
    if (UnderWrapper()) GTEST_SKIP() << "signals and timing need the bare run";
  }
  TempDir dir_;
};

// True when the log is nothing but whole copies of the line.
::testing::AssertionResult WholeLines(const std::string& log,
                                      std::size_t* count) {
  *count = log.size() / kLine.size();
  for (std::size_t i = 0; i < *count; ++i) {
    if (log.compare(i * kLine.size(), kLine.size(), kLine) != 0)
      return ::testing::AssertionFailure() << "line " << i << " is damaged";
  }
  if (log.size() % kLine.size() != 0)
    return ::testing::AssertionFailure() << "the log ends in half a line";
  return ::testing::AssertionSuccess();
}

bool HasExited(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info,
                  WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

TEST_F(Runs, KilledAtAnyPointLeavesOldOrNewWholeFilesAndWholeLines) {
  const std::string member(64u << 20, 'n');
  const std::string old_copy = "the old whole copy\n";
  dir_.Write("SALES.001", member);
  dir_.Write("SALES.002", "small member\n");
  dir_.Write("SALE0195.001", old_copy);
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> delay_us(0, 250000);
  for (int round = 0; round < 50; ++round) {
    {
      StartedRun run(dir_, {"SALES"}, RunOptions{});
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
      ::kill(run.pid(), SIGKILL);
      run.Finish();
    }
    std::string target = dir_.Read("SALE0195.001");
    ASSERT_TRUE(target == old_copy || target == member)
        << "round " << round << ": a target of " << target.size() << " bytes";
    if (dir_.Exists("SALE0195.002")) {
      ASSERT_EQ(dir_.Read("SALE0195.002"), "small member\n");
    }
    std::size_t lines = 0;
    ASSERT_TRUE(WholeLines(dir_.Read("Kepstamp.log"), &lines));
  }
  // A normal run afterwards removes what the killed ones left, and none of
  // it becomes a member or reaches the log.
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), member);
  std::size_t lines = 0;
  EXPECT_TRUE(WholeLines(dir_.Read("Kepstamp.log"), &lines));
  EXPECT_GE(lines, 1u);
  for (const auto& [name, state] : TakeSnapshot(dir_)) {
    if (name.front() != '.') continue;
    // Only a file killed before its first byte may stay; it is empty.
    EXPECT_EQ(state.content, "") << name;
  }
}

TEST_F(Runs, InterruptAndQuitDuringALongCopyDoNotEndTheRun) {
  dir_.Write("SALES.001", std::string(256u << 20, 'q'));
  StartedRun run(dir_, {"SALES"}, RunOptions{});
  while (!run.IgnoresInterrupts() && !HasExited(run.pid()))
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  int sent = 0;
  while (!HasExited(run.pid())) {
    ::kill(run.pid(), SIGINT);
    ::kill(run.pid(), SIGQUIT);
    ++sent;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  RunResult result = run.Finish();
  EXPECT_GT(sent, 0);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001").size(), 256u << 20);
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

TEST_F(Runs, TwentyFourAtOnceAllLogAndAllCopiesAreWhole) {
  const std::string members[] = {std::string(1 << 20, '1'),
                                 std::string(3 << 20, '2'),
                                 std::string(5 << 20, 'u')};
  dir_.Write("SALES.001", members[0]);
  dir_.Write("SALES.002", members[1]);
  dir_.Write("SALES.USE", members[2]);
  std::vector<std::unique_ptr<StartedRun>> runs;
  for (int i = 0; i < 24; ++i)
    runs.push_back(std::make_unique<StartedRun>(
        dir_, std::vector<std::string>{"SALES"}, RunOptions{}));
  for (auto& run : runs) {
    RunResult result = run->Finish();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
  }
  std::size_t lines = 0;
  EXPECT_TRUE(WholeLines(dir_.Read("Kepstamp.log"), &lines));
  EXPECT_EQ(lines, 24u);
  EXPECT_TRUE(dir_.Read("SALE0195.001") == members[0]);
  EXPECT_TRUE(dir_.Read("SALE0195.002") == members[1]);
  EXPECT_TRUE(dir_.Read("SALE0195.USE") == members[2]);
  EXPECT_EQ(Names(dir_).size(), 3u + 3u + 2u);
}

}  // namespace
}  // namespace kepstamp::e2e
