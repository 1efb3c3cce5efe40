// The one copy loop: every copy tried, each failure named, the first one
// counted, and the directory flushed after the copies made.
#include "records/copy_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FailedCopy;
using testing::FakeCopy;
using testing::FakeSystem;

CopiesMade Copy(FakeSystem& system, const std::vector<CopyJob>& jobs,
                const CopyConditions& conditions = {}) {
  return MakeCopies(system, system, system, jobs, conditions);
}

TEST(MakeCopies, AllInOrderSilentlyThenOneDirectoryFlush) {
  FakeSystem system;
  CopiesMade made = Copy(system, {{"SALES.001", "SALE0195.001", {}},
                                  {"SALES.USE", "SALE0195.USE", {}}});
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 2);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"copy SALES.001 SALE0195.001",
                                      "copy SALES.USE SALE0195.USE"}));
  EXPECT_EQ(system.console, "");
  EXPECT_EQ(system.directory_syncs, 1);
}

// The flush after them fails too: the first copy's failure is still the
// one that counts, with the part of it that failed.
TEST(MakeCopies, FailedCopiesAreNamedTheRestStillRunTheFirstFailureCounts) {
  FakeSystem system;
  system.copy_outcomes["SALES.001"] =
      FailedCopy(75, "Permission denied", CopyStep::kReadMember);
  system.copy_outcomes["SALES.003"] =
      FailedCopy(61, "No space left on device", CopyStep::kMakeCopy);
  system.sync_failure = kDeviceIoError;
  CopiesMade made = Copy(system, {{"SALES.001", "SALE0195.001", {}},
                                  {"SALES.002", "SALE0195.002", {}},
                                  {"SALES.003", "SALE0195.003", {}}});
  EXPECT_EQ(made.failure, 75);
  EXPECT_FALSE(made.failed_at_flush);
  EXPECT_EQ(made.failed_source, "SALES.001");
  EXPECT_EQ(made.failed_target, "SALE0195.001");
  EXPECT_EQ(made.failed_step, CopyStep::kReadMember);
  EXPECT_EQ(made.failure_reason, "Permission denied");
  EXPECT_EQ(made.made, 1);
  EXPECT_EQ(system.directory_syncs, 1);
  EXPECT_EQ(system.calls.size(), 3u);  // all three
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001 to SALE0195.001: Permission denied\n"
            "Cannot copy SALES.003 to SALE0195.003: No space left on device\n");
}

TEST(MakeCopies, SameFileIsSkippedWithALineAndIsNoFailure) {
  FakeSystem system;
  system.copy_outcomes["SALE0195.001"].outcome = CopyOutcome::kSameFile;
  CopiesMade made = Copy(system, {{"SALE0195.001", "SALE0195.001", {}}});
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 0);
  EXPECT_EQ(system.console, "File cannot be copied onto itself\n");
  EXPECT_EQ(system.directory_syncs, 0);
}

TEST(MakeCopies, RefusedAndUnexplainedOutcomesAreFailuresWithAReason) {
  FakeSystem system;
  // No number, no reason: still a copy not made.
  system.copy_outcomes["SALES.002"].outcome = CopyOutcome::kTargetExists;
  CopiesMade made =
      Copy(system, {{"SALES.001", "SALE0195.001", {}},
                    {"sales.001", "SALE0195.001", "another member is there"},
                    {"SALES.002", "SALE0195.002", {}}});
  EXPECT_EQ(made.failure, kPathFileAccessError);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"copy SALES.001 SALE0195.001",
                                      "copy SALES.002 SALE0195.002"}));
  EXPECT_EQ(system.console,
            "Cannot copy sales.001 to SALE0195.001: another member is there\n"
            "Cannot copy SALES.002 to SALE0195.002: the copy was not made\n");
}

TEST(MakeCopies, WhatTheConditionsAskForIsACopyNotMadeNotAFailure) {
  FakeSystem system;
  system.copy_outcomes["SALES.001"].outcome = CopyOutcome::kTargetExists;
  system.modified["SALES.002"] = 2000;  // the fake answers kModifiedAfter
  CopyConditions catch_up;
  catch_up.replace_target = false;
  catch_up.modified_before = 1000;
  CopiesMade made = Copy(system,
                         {{"SALES.001", "SALE1294.001", {}},
                          {"SALES.002", "SALE1294.002", {}},
                          {"SALES.003", "SALE1294.003", {}}},
                         catch_up);
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 1);
  EXPECT_EQ(system.console, "");
}

std::vector<CopyJob> Jobs(const std::vector<std::string>& extensions) {
  std::vector<CopyJob> jobs;
  for (const std::string& extension : extensions)
    jobs.push_back({"SALES." + extension, "SALE0195." + extension, {}});
  return jobs;
}

// Every copy of a batch is made before any is flushed, and every one is
// flushed before any takes its name.
TEST(MakeCopies, ABatchIsMadeThenFlushedThenNamed) {
  FakeSystem system;
  system.pending_at_once = 2;
  CopiesMade made = Copy(system, Jobs({"001", "002", "003"}));
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 3);
  EXPECT_EQ(
      system.copy_steps,
      (std::vector<std::string>{
          "make SALE0195.001", "make SALE0195.002", "flush SALE0195.001",
          "flush SALE0195.002", "finish SALE0195.001", "finish SALE0195.002",
          "make SALE0195.003", "flush SALE0195.003", "finish SALE0195.003"}));
  EXPECT_EQ(system.directory_syncs, 1);
}

TEST(MakeCopies, ABatchHoldsAtMost64CopiesOr64MiB) {
  FakeSystem system;
  std::vector<std::string> extensions;
  for (int i = 100; i < 230; ++i) extensions.push_back(std::to_string(i));
  EXPECT_EQ(Copy(system, Jobs(extensions)).made, 130);
  auto first_flush = [&system](std::size_t from) {
    std::size_t makes = 0;
    for (std::size_t i = from; i < system.copy_steps.size(); ++i) {
      if (system.copy_steps[i].rfind("flush", 0) == 0) return makes;
      ++makes;
    }
    return makes;
  };
  EXPECT_EQ(first_flush(0), 64u);

  FakeSystem large;
  large.member_sizes = {{"SALES.001", 40u << 20},
                        {"SALES.002", 30u << 20},
                        {"SALES.003", 1u << 20}};
  EXPECT_EQ(Copy(large, Jobs({"001", "002", "003"})).made, 3);
  EXPECT_EQ(
      large.copy_steps,
      (std::vector<std::string>{
          "make SALE0195.001", "make SALE0195.002", "flush SALE0195.001",
          "flush SALE0195.002", "finish SALE0195.001", "finish SALE0195.002",
          "make SALE0195.003", "flush SALE0195.003", "finish SALE0195.003"}));
}

// A copy that fails when it is flushed or named comes to light after
// copies behind it were made or refused: the lines and the first failure
// are still those of the copies' order.
TEST(MakeCopies, FailuresOfABatchAreAnsweredInTheCopiesOrder) {
  FakeSystem system;
  system.flush_outcomes["SALE0195.001"] = FailedCopy(61, "Disk full");
  system.copy_outcomes["SALES.002"] = FailedCopy(75, "Permission denied");
  system.finish_outcomes["SALE0195.004"] = FailedCopy(75, "Is a directory");
  system.copy_outcomes["SALES.005"].outcome = CopyOutcome::kSameFile;
  std::vector<CopyJob> jobs = Jobs({"001", "002", "003", "004", "005", "006"});
  jobs[2].refusal = "another member has the same target";
  CopiesMade made = Copy(system, jobs);
  EXPECT_EQ(made.failure, 61);
  EXPECT_EQ(made.failed_source, "SALES.001");
  EXPECT_EQ(made.failure_reason, "Disk full");
  EXPECT_EQ(made.made, 1);  // SALES.006
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001 to SALE0195.001: Disk full\n"
            "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"
            "Cannot copy SALES.003 to SALE0195.003: another member has the "
            "same target\n"
            "Cannot copy SALES.004 to SALE0195.004: Is a directory\n"
            "File cannot be copied onto itself\n");
  // A copy that failed at its flush is never named.
  EXPECT_EQ(std::count(system.copy_steps.begin(), system.copy_steps.end(),
                       "finish SALE0195.001"),
            0);
}

// Where the run has fewer open files than the copier counted on, a copy
// that finds none free waits for the batch before it to be finished.
TEST(MakeCopies, ACopyWithoutAFreeFileIsMadeAgainAfterItsBatch) {
  FakeSystem system;
  system.files_for_pending = 2;
  CopiesMade made = Copy(system, Jobs({"001", "002", "003", "004", "005"}));
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 5);
  EXPECT_EQ(system.console, "");

  // Without a batch to wait for, it is a failed copy like any other.
  FakeSystem none;
  none.files_for_pending = 0;
  made = Copy(none, Jobs({"001"}));
  EXPECT_EQ(made.failure, kTooManyFiles);
  EXPECT_EQ(none.console,
            "Cannot copy SALES.001 to SALE0195.001: Too many open files\n");
}

TEST(MakeCopies, NamesAreShownWithoutControlBytes) {
  FakeSystem system;
  system.copy_outcomes["SALES.001\x1b]0;x\x07"] =
      FailedCopy(75, "Permission denied");
  Copy(system, {{"SALES.001\x1b]0;x\x07", "SALE0195.001\n\x7f", {}}});
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001\\x1B]0;x\\x07 to SALE0195.001\\x0A\\x7F: "
            "Permission denied\n");
}

}  // namespace
}  // namespace kepstamp
