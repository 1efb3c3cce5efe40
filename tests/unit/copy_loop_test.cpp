// The one copy loop: every copy tried, each failure named, the first one
// counted, and the directory flushed after the copies made.
#include "records/copy_loop.h"

#include <gtest/gtest.h>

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

TEST(MakeCopies, FailedCopiesAreNamedTheRestStillRunTheFirstFailureCounts) {
  FakeSystem system;
  system.copy_outcomes["SALES.001"] = FailedCopy(75, "Permission denied");
  system.copy_outcomes["SALES.003"] = FailedCopy(61, "No space left on device");
  CopiesMade made = Copy(system, {{"SALES.001", "SALE0195.001", {}},
                                  {"SALES.002", "SALE0195.002", {}},
                                  {"SALES.003", "SALE0195.003", {}}});
  EXPECT_EQ(made.failure, 75);
  EXPECT_FALSE(made.failed_at_flush);
  EXPECT_EQ(made.failed_source, "SALES.001");
  EXPECT_EQ(made.failed_target, "SALE0195.001");
  EXPECT_EQ(made.failure_reason, "Permission denied");
  EXPECT_EQ(made.made, 1);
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
