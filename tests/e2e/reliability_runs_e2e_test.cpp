// Runs that are killed, interrupted, or started many at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

class Runs : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (UnderWrapper()) GTEST_SKIP() << "signals and timing need the bare run";
  }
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

// A run killed just after one step of its copy sequence. The steps, in
// order: for each member, a temporary file is created and the data written
// in pieces; then each file is flushed; then each is renamed over its
// target; the directory is flushed, the log line written.
struct KillPoint {
  const char* step;             // as the kill shim names it, with its count
  std::size_t temporary_files;  // of unfinished copies, left behind
  int copies_made;              // in the members' order
  bool line_written;
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.step; }

class KilledRun : public RunTestWithParam<KillPoint> {};

std::vector<std::string> TemporaryFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : Names(dir))
    if (name.front() == '.') names.push_back(name);
  return names;
}

TEST_P(KilledRun, LeavesOldOrNewWholeFilesAndTheNextRunTidiesUp) {
  const KillPoint& point = GetParam();
  // Large enough to be written in several pieces; the second member has no
  // earlier copy, the first has one that a copy must replace whole.
  const std::string member(12u << 20, 'n');
  const std::string small = "small member\n";
  const std::string old_copy = "the old whole copy\n";
  dir_.Write("SALES.001", member);
  dir_.Write("SALES.002", small);
  dir_.Write("SALE0195.001", old_copy);
  RunOptions options;
  options.preload = {KEPSTAMP_KILL_SHIM};
  options.extra_environment = {std::string("KEPSTAMP_TEST_KILL_AT=") +
                               point.step};

  RunResult killed = RunKepstamp(dir_, {"SALES"}, options);
  ASSERT_EQ(killed.signal, SIGKILL) << "the run was not killed at that step";
  EXPECT_EQ(dir_.Read("SALES.001"), member);
  EXPECT_EQ(dir_.Read("SALES.002"), small);
  // Each target is as it was, or whole: until the copies are all made, no
  // target is touched.
  const std::string first = dir_.Read("SALE0195.001");
  EXPECT_TRUE(first == (point.copies_made >= 1 ? member : old_copy))
      << "a first target of " << first.size() << " bytes";
  EXPECT_EQ(dir_.Exists("SALE0195.002"), point.copies_made == 2);
  if (point.copies_made == 2) {
    EXPECT_EQ(dir_.Read("SALE0195.002"), small);
  }
  EXPECT_EQ(TemporaryFiles(dir_).size(), point.temporary_files);
  EXPECT_EQ(dir_.Read("Kepstamp.log"), point.line_written ? kLine : "");
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));

  // The next run makes both copies, adds its own whole line and removes
  // what the killed one left; none of it becomes a member.
  RunResult next = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_EQ(next.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), member);
  EXPECT_EQ(dir_.Read("SALE0195.002"), small);
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            point.line_written ? kLine + kLine : kLine);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "SALE0195.001",
                             "SALE0195.002", "SALES.001", "SALES.002"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, KilledRun,
    ::testing::Values(
        KillPoint{"write 1", 1, 0, false}, KillPoint{"write 2", 1, 0, false},
        KillPoint{"create 2", 2, 0, false}, KillPoint{"write 3", 2, 0, false},
        KillPoint{"sync 1", 2, 0, false}, KillPoint{"sync 2", 2, 0, false},
        KillPoint{"rename 1", 1, 1, false}, KillPoint{"rename 2", 0, 2, false},
        KillPoint{"dirsync 1", 0, 2, false}, KillPoint{"log 1", 0, 2, true}),
    [](const ::testing::TestParamInfo<KillPoint>& instance) {
      std::string name = instance.param.step;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// Killed before its first byte, a copy leaves an empty temporary file,
// which the next run must tidy like any other it left.
INSTANTIATE_TEST_SUITE_P(BeforeTheFirstByte, KilledRun,
                         ::testing::Values(KillPoint{"create 1", 1, 0, false}),
                         [](const ::testing::TestParamInfo<KillPoint>&) {
                           return std::string("create_1");
                         });

TEST_F(Runs, InterruptAndQuitDuringALongCopyDoNotEndTheRun) {
  dir_.Write("SALES.001", std::string(256u << 20, 'q'));
  StartedRun run(dir_, {"SALES"}, RunOptions{});
  while (!run.IgnoresInterrupts() && !run.HasEnded())
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  int sent = 0;
  while (!run.HasEnded()) {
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
