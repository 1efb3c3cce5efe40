// The copies' failure handling, the log line, the end-of-file rule and the
// order of the record writes.
#include <gtest/gtest.h>

#include "copying/copy_loop.h"
#include "records/activity_log.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeCopy;
using testing::FakeSystem;
using testing::RegularFile;

using testing::FailedCopy;

// Checks the steps that copy the members and then record them, with a FakeSystem that notes each
// call in order and fails where a test tells it to. Copy hands the one fake to MakeCopies in three
// roles, so copies, console lines and directory flushes land in the same object. MakeCopies
// carries on past a failed copy and keeps the first failure, whereas WriteActivityLog stops at its
// first failure and names the step. Both results are false when tested for a failure that did not
// happen. FormatLogLine and LogLineOffset are checked by themselves, from plain values.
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
            (std::vector<std::string>{"tidy", "copy SALES.001 SALE0195.001",
                                      "copy SALES.USE SALE0195.USE"}));
  EXPECT_EQ(system.console, "");
  // One flush covers both copies, since it comes after the loop and not after each copy.
  EXPECT_EQ(system.directory_syncs, 1);
}

TEST(MakeCopies, FailedCopiesAreNamedTheRestStillRunTheFirstFailureCounts) {
  FakeSystem system;
  system.copy_outcomes["SALES.001"] = FailedCopy(75, "Permission denied");
  system.copy_outcomes["SALES.003"] = FailedCopy(61, "No space left on device");
  CopiesMade made = Copy(system, {{"SALES.001", "SALE0195.001", {}},
                                  {"SALES.002", "SALE0195.002", {}},
                                  {"SALES.003", "SALE0195.003", {}}});
  // SALES.001 fails with 75 before SALES.003 fails with 61, and the later number does not replace
  // the earlier.
  EXPECT_EQ(made.failure, 75);
  EXPECT_FALSE(made.failed_at_flush);
  EXPECT_EQ(made.made, 1);
  EXPECT_EQ(system.calls.size(), 4u);  // tidy, then all three
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001 to SALE0195.001: Permission denied\n"
            "Cannot copy SALES.003 to SALE0195.003: No space left on device\n");
}

TEST(MakeCopies, SameFileIsSkippedWithALineAndIsNoFailure) {
  FakeSystem system;
  system.copy_outcomes["SALE0195.001"].status = CopyStatus::kSameFile;
  CopiesMade made = Copy(system, {{"SALE0195.001", "SALE0195.001", {}}});
  EXPECT_FALSE(made.failure);
  EXPECT_EQ(made.made, 0);
  EXPECT_EQ(system.console, "File cannot be copied onto itself\n");
  // No copy was made, so no directory entry changed and there is nothing to flush.
  EXPECT_EQ(system.directory_syncs, 0);
}

// The third field of a job is the reason it was refused when planned. Such a job is named on the
// console but never reaches the copier, so no call for sales.001 appears between the other two.
TEST(MakeCopies, RefusedAndUnexplainedOutcomesAreFailuresWithAReason) {
  FakeSystem system;
  // No number, no reason: still a copy not made.
  system.copy_outcomes["SALES.002"].status = CopyStatus::kTargetExists;
  CopiesMade made =
      Copy(system, {{"SALES.001", "SALE0195.001", {}},
                    {"sales.001", "SALE0195.001", "another member is there"},
                    {"SALES.002", "SALE0195.002", {}}});
  // Neither outcome brings a number of its own, so the loop has to supply this one; a failure
  // without a number could pass for success.
  EXPECT_EQ(made.failure, kPathFileAccessError);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"tidy", "copy SALES.001 SALE0195.001",
                                      "copy SALES.002 SALE0195.002"}));
  EXPECT_EQ(system.console,
            "Cannot copy sales.001 to SALE0195.001: another member is there\n"
            "Cannot copy SALES.002 to SALE0195.002: the copy was not made\n");
}

TEST(MakeCopies, WhatTheConditionsAskForIsACopyNotMadeNotAFailure) {
  FakeSystem system;
  // The number and the reason are filled in on purpose: with replace_target false they must be
  // ignored. Under the default conditions the same status is a failure, as the test before shows.
  system.copy_outcomes["SALES.001"] = FakeCopy{
      CopyStatus::kTargetExists, kPathFileAccessError, "a file is there"};
  system.modified["SALES.002"] = 2000;  // the fake answers kSourceChanged
  CopyConditions catch_up;
  catch_up.replace_target = false;
  // The time 2000 of SALES.002 is not before 1000, so that member is left out without a word, and
  // SALES.003 is the one copy made.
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
  // The outcome is keyed by the raw name, so it is found only if the copier gets the bytes
  // unchanged; the escaping belongs to the console line alone.
  system.copy_outcomes["SALES.001\x1b]0;x\x07"] =
      FailedCopy(75, "Permission denied");
  Copy(system, {{"SALES.001\x1b]0;x\x07", "SALE0195.001\n\x7f", {}}});
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001\\x1B]0;x\\x07 to SALE0195.001\\x0A\\x7F: "
            "Permission denied\n");
}

// The listing tells how the log and the marker are spelled in the directory, so it has to succeed
// before either is written.
TEST(WriteActivityLog, AnUnreadableDirectoryWritesNothing) {
  FakeSystem system;
  system.listing_failure = kDeviceIoError;
  RecordResult recorded =
      WriteActivityLog(system, system, system, "SALES", "SALE0195");
  EXPECT_EQ(recorded.failure, kDeviceIoError);
  EXPECT_EQ(recorded.step, RecordStep::kFindNames);
  EXPECT_TRUE(system.calls.empty());
}

TEST(FormatLogLine, Layout) {
  // The fields are year, month, day, hour, minute, second and weekday, with Sunday as 1, so this
  // Tuesday is 3.
  DateTime when{1995, 1, 31, 23, 58, 0, 3};
  EXPECT_EQ(FormatLogLine("SALES", "SALE0195", when),
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM");
  // Hour 0 is shown as 12 AM, and the year 2000 as 00.
  DateTime morning{2000, 7, 4, 0, 5, 0, 3};
  EXPECT_EQ(FormatLogLine("A", "AA070400", morning),
            "A was Copied to AA070400 on 07/04/00 at 12:05 AM");
}

// The tail is the end of a file of the given size, so a mark at index i of the tail lies at size -
// tail length + i. With 5 bytes of tail, a size of 1000 and the mark at index 2, the line goes to
// 997, over the mark.
TEST(LogLineOffset, FirstCtrlZOfTheLast128BytesElseTheEnd) {
  const std::string z(1, '\x1a');
  struct Case {
    std::string tail;
    std::uint64_t size;
    std::uint64_t offset;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"line\r\n", 6, 6},
      {"line\r\n" + z, 7, 6},
      {z, 1, 0},
      {"ab" + z + "cd" + z, 6, 2},  // the first mark in the window
      {"ab" + z + "cd", 1000, 1000 - 5 + 2},
      {std::string(128, 'x'), 5000, 5000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogLineOffset(c.tail, c.size), c.offset) << c.tail.size();
}

TEST(WriteActivityLog, LineThenMarkerWithTheNamesFoundCaseBlind) {
  FakeSystem system;
  // Kepstamp.log.bak only begins like the log's name and must not be taken for it.
  system.directory = {RegularFile("KEPSTAMP.LOG"), RegularFile("kepstamp.RUN"),
                      RegularFile("Kepstamp.log.bak")};
  EXPECT_FALSE(WriteActivityLog(system, system, system, "SALES", "SALE0195"));
  EXPECT_EQ(system.calls, (std::vector<std::string>{"log KEPSTAMP.LOG",
                                                    "marker kepstamp.RUN"}));
  EXPECT_EQ(system.logged_line,
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
  // Both files were there already, so no entry was added to the directory and no flush is due.
  EXPECT_EQ(system.directory_syncs, 0);
}

TEST(WriteActivityLog, NewRecordFilesGetTheUsualSpellingAndAFlush) {
  FakeSystem system;
  // With two spellings of the log present the usual one is chosen, not the first listed. The
  // marker is missing, and its creation is what calls for the flush.
  system.directory = {RegularFile("KEPSTAMP.LOG"), RegularFile("Kepstamp.log")};
  EXPECT_FALSE(WriteActivityLog(system, system, system, "SALES", "SALE0195"));
  EXPECT_EQ(system.calls, (std::vector<std::string>{"log Kepstamp.log",
                                                    "marker Kepstamp.run"}));
  EXPECT_EQ(system.directory_syncs, 1);
}

// The marker comes after the log line, so a marker without its line would claim a record that was
// never written.
TEST(WriteActivityLog, AFailedLogLeavesTheMarkerAlone) {
  FakeSystem system;
  system.log_failed_step = RecordStep::kLogOpen;
  system.log_failure = 75;
  RecordResult recorded =
      WriteActivityLog(system, system, system, "SALES", "SALE0195");
  EXPECT_EQ(recorded.failure, 75);
  EXPECT_EQ(recorded.step, RecordStep::kLogOpen);
  EXPECT_EQ(system.calls, std::vector<std::string>{"log Kepstamp.log"});
}

TEST(WriteActivityLog, ClockOutOfRangeWritesNothing) {
  FakeSystem system;
  // The year is checked before either file is opened, so calls stays empty.
  system.clock.year = 2079;
  RecordResult recorded =
      WriteActivityLog(system, system, system, "SALES", "SALE0195");
  EXPECT_EQ(recorded.failure, kIllegalFunctionCall);
  EXPECT_EQ(recorded.step, RecordStep::kClock);
  EXPECT_TRUE(system.calls.empty());
}

}  // namespace
}  // namespace kepstamp
