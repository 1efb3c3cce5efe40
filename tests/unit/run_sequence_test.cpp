// The order of a run's steps and where each kind of run ends.
#include "app/run_sequence.h"

#include <gtest/gtest.h>

#include "app/failure_diagnostic.h"
#include "app/failure_report.h"
#include "core/failure_numbers.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RecordCall;
using testing::RegularFile;

// Runs whole command lines through RunKepstamp with a FakeSystem that supplies the command text,
// clock, listing and file times and records what the run does. The calls list holds the writes in
// order: one tidy, catch-up copies with a log line for each period, today's copies and their line,
// the marker, then the removal of old copies. The console and diagnostics strings stand for
// standard output and standard error. A run ends with 0, with 1 when a preview has a problem or a
// warning, or with 255 after a failure. Unless a test sets the clock, it is 11:58 PM on 31 January
// 1995, which closes a day and a month.
TEST(RunKepstamp, RejectedCommandLineSearchesNothing) {
  FakeSystem system;
  system.command_text = "sales.dat /m";
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_TRUE(system.interrupts_ignored);
  EXPECT_EQ(system.console,
            "Please leave of the extension, Execute in same directory\n"
            "SALES.DAT is not an acceptable Search name\n");
  EXPECT_EQ(system.listings, 0);
  EXPECT_TRUE(system.calls.empty());
}

TEST(RunKepstamp, DayThatClosesNoPeriodSearchesButWritesNothing) {
  FakeSystem system;
  system.command_text = "SALES";
  // With no option the period is the month, and 30 January does not close it. The listing is still
  // made, but not even the tidy-up runs.
  system.clock = DateTime{1995, 1, 30, 23, 58, 0, 2};
  system.directory = {RegularFile("SALES.001")};
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_EQ(system.listings, 1);
  EXPECT_TRUE(system.calls.empty());
  EXPECT_EQ(system.console, "");
}

TEST(RunKepstamp, PeriodEndCopiesThenLogsThenMarks) {
  FakeSystem system;
  // The name is given in lower case and comes out in capitals in the targets and in the log line.
  system.command_text = "sales /m";
  system.directory = {RegularFile("SALES.001"), RegularFile("SALES.BAK"),
                      RegularFile("SALES.USE")};
  EXPECT_EQ(RunKepstamp(system), 0);
  // SALES.BAK belongs to the set by name but gets no copy.
  EXPECT_EQ(system.calls, (std::vector<std::string>{
                              "tidy", "copy SALES.001 SALE0195.001",
                              "copy SALES.USE SALE0195.USE", "log Kepstamp.log",
                              "marker Kepstamp.run"}));
  EXPECT_EQ(system.logged_line,
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
  EXPECT_EQ(system.console, "");
}

// No listing entry matches, yet the tidy-up, the line and the marker all happen, so a line in the
// log does not prove that a copy was made.
TEST(RunKepstamp, EmptyFileSetOnAPeriodEndStillLogs) {
  FakeSystem system;
  system.command_text = "SALES /D";
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_EQ(system.calls, (std::vector<std::string>{"tidy", "log Kepstamp.log",
                                                    "marker Kepstamp.run"}));
}

TEST(RunKepstamp, UnknownOptionNeverCopies) {
  FakeSystem system;
  // The clock is left on a month's end with a member present, so the unknown option is the only
  // thing that keeps the run from copying.
  system.command_text = "SALES /X";
  system.directory = {RegularFile("SALES.001")};
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_EQ(system.listings, 1);
  EXPECT_TRUE(system.calls.empty());
}

TEST(RunKepstamp, OneListingServesThePlanTheCatchUpAndThePreview) {
  FakeSystem system;
  system.command_text = "SALES /C /P";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  system.directory = {RegularFile("SALES.001"), RegularFile("sale0195.001")};
  // Time 0 is long before February 1995, so the member counts as unchanged since the missed
  // month's end and is a candidate for the catch-up.
  system.modified["SALES.001"] = 0;
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_EQ(system.listings, 1);
  // The copy there in another case is the one named.
  EXPECT_NE(system.console.find("  SALES.001 -> sale0195.001: not made, a "
                                "copy of that name exists\n"),
            std::string::npos);
  EXPECT_TRUE(system.calls.empty());
}

TEST(RunKepstamp, AnOldCopyInAnotherCaseIsTheTarget) {
  FakeSystem system;
  system.command_text = "SALES";
  system.directory = {RegularFile("SALES.001"), RegularFile("sale0195.001")};
  EXPECT_EQ(RunKepstamp(system), 0);
  // The first call is the tidy-up, so the copy is the second. It goes to the spelling already
  // there, so that no second file arises whose name differs only in case.
  EXPECT_EQ(system.calls[1], "copy SALES.001 sale0195.001");
}

TEST(RunKepstamp, CatchUpCopiesAndTheirLineComeBeforeTodays) {
  FakeSystem system;
  system.command_text = "SALES /D /C";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  system.directory = {RegularFile("SALES.001"), RegularFile("SALES.002")};
  // The first second of 1 February 1995 in the fake's time zone.
  const std::int64_t february_first =
      testing::LocalMidnight(DateTime{1995, 2, 1, 0, 0, 0, 4});
  // The two times lie on either side of midnight. SALES.001, one second before it, is still the
  // state of 31 January; SALES.002 was changed on 1 February and can no longer give a copy of the
  // day before.
  system.modified = {{"SALES.001", february_first - 1},
                     {"SALES.002", february_first}};
  EXPECT_EQ(RunKepstamp(system), 0);
  // One tidy-up before the run's first copy; the marker once, after the
  // run's last line.
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{
                "tidy", "catch-up SALES.001 SS013195.001", "log Kepstamp.log",
                "copy SALES.001 SS020195.001", "copy SALES.002 SS020195.002",
                "log Kepstamp.log", "marker Kepstamp.run"}));
  EXPECT_EQ(system.console, "");
}

TEST(RunKepstamp, TheMissedDayEndsAtLocalMidnightOnADayOfTwentyThreeHours) {
  // 2 April 1995: the fake's clocks moved from UTC-5 to UTC-4.
  FakeSystem system;
  // With no log in the directory there is no history to go by, and only the latest missed day is
  // caught up.
  system.command_text = "SALES /D /C";
  system.clock = DateTime{1995, 4, 3, 9, 0, 0, 2};
  system.directory = {RegularFile("SALES.001"), RegularFile("SALES.002")};
  const std::int64_t april_third =
      testing::LocalMidnight(DateTime{1995, 4, 3, 0, 0, 0, 2});
  // Guards the test's own premise: if the fake's time zone had no change that night, the times
  // below would prove nothing.
  EXPECT_EQ(
      april_third - testing::LocalMidnight(DateTime{1995, 4, 2, 0, 0, 0, 1}),
      23 * 3600);
  // Adding 24 hours to the start of 2 April would give 01:00 on 3 April, and the member of 00:30
  // would wrongly count as one of the 2nd. The boundary has to be the local midnight itself.
  system.modified = {{"SALES.001", april_third - 1800},   // 23:30, 2 April
                     {"SALES.002", april_third + 1800}};  // 00:30, 3 April
  EXPECT_EQ(RunKepstamp(system), 0);
  EXPECT_EQ(system.calls[1], "catch-up SALES.001 SS040295.001");
  // The log line follows the first catch-up copy at once, which shows that SALES.002 was left out.
  EXPECT_EQ(system.calls[2], "log Kepstamp.log");
}

// After a failure the run writes no line: today's copies are made, and the
// next run with /C finds them and records that day.
TEST(RunKepstamp, AFailedCatchUpIsReportedAfterTodaysCopiesWithNoLine) {
  FakeSystem system;
  system.command_text = "SALES /D /C";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  system.directory = {RegularFile("SALES.001")};
  system.modified["SALES.001"] = 0;
  // Keyed by target, not by member: the same SALES.001 fails as a copy of 31 January and succeeds
  // as today's.
  system.target_outcomes["SS013195.001"] =
      testing::FailedCopy(kDiskFull, "No space left on device");
  EXPECT_EQ(RunKepstamp(system), 255);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"tidy", "catch-up SALES.001 SS013195.001",
                                      "copy SALES.001 SS020195.001"}));
  // The report comes at the end of the run, after today's copy. Its point 0003:0020 is that of the
  // catch-up; a failed copy of today ends with 0003:0010.
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001 to SS013195.001: No space left on device\n"
            "\nDisk full in module KEPSTAMP at address 0003:0020\n");
}

// Every missed period end is caught up, oldest first, each with its line;
// a failed period stops the catch-up there, today's copies are still made,
// and no line follows the failure.
TEST(RunKepstamp, TheCatchUpStopsAfterAPeriodThatFailed) {
  FakeSystem system;
  system.command_text = "SALES /D /C";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  // The copy of 27 January is there, as that day's run made it.
  system.directory = {RegularFile("SALES.001"), RegularFile("SS012795.001"),
                      RegularFile("Kepstamp.log")};
  // The newest period end on record is 27 January, so the 28th to the 31st are missed. The 28th is
  // copied and logged, the 29th fails, and the 30th and 31st are not tried.
  system.record_contents["Kepstamp.log"] =
      "SALES was Copied to SS012795 on 01/27/95 at 11:58 PM\r\n";
  system.modified = {{"SALES.001", 0}, {"SS012795.001", 0}};
  system.target_outcomes["SS012995.001"] =
      testing::FailedCopy(kDiskFull, "No space left on device");
  EXPECT_EQ(RunKepstamp(system), 255);
  // One read of the history serves all four missed days, even though a line is added to the log
  // between them.
  EXPECT_EQ(system.read_records, std::vector<std::string>{"Kepstamp.log"});
  EXPECT_EQ(
      system.calls,
      (std::vector<std::string>{
          "tidy", "catch-up SALES.001 SS012895.001", "log Kepstamp.log",
          "catch-up SALES.001 SS012995.001", "copy SALES.001 SS020195.001"}));
  EXPECT_EQ(system.console,
            "Cannot copy SALES.001 to SS012995.001: No space left on device\n"
            "\nDisk full in module KEPSTAMP at address 0003:0020\n");

  // A log that cannot be read is no empty history: nothing is caught up,
  // today's copies are made, and the run fails with the log's reason.
  FakeSystem unread;
  // The same directory and log as before, so the failed read is the only difference, and the copy
  // of the 28th that was made above is now missing from the calls.
  unread.command_text = "SALES /D /C";
  unread.clock = system.clock;
  unread.directory = system.directory;
  unread.record_contents = system.record_contents;
  unread.record_read_failure = kDeviceIoError;
  unread.modified["SALES.001"] = 0;
  EXPECT_EQ(RunKepstamp(unread), 255);
  EXPECT_EQ(unread.calls,
            (std::vector<std::string>{"tidy", "copy SALES.001 SS020195.001"}));
  EXPECT_EQ(unread.console,
            "\nDevice I/O error in module KEPSTAMP at address 0004:0040\n");
}

// A history whose read the system refuses (on Windows a lock violation
// that outlasted the held-file wait, Permission denied) is never taken for
// no history: nothing is caught up, today's copies are made, the run fails
// with it; the next run, whose read succeeds, makes every period end.
TEST(RunKepstamp, AHistoryThatCannotBeReadIsAFailureAndTheNextRunReadsIt) {
  FakeSystem system;
  system.command_text = "SALES /D /C";
  system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
  system.directory = {RegularFile("SALES.001"), RegularFile("Kepstamp.log")};
  // The line was written on 29 January for a copy of the 28th. What counts is the day in the
  // copy's name, so the 29th is still missed.
  const std::string history =
      "SALES was Copied to SS012895 on 01/29/95 at 9:00 AM\r\n";
  system.record_contents["Kepstamp.log"] = history;
  system.modified["SALES.001"] = 0;
  system.history_faults[RecordCall::kRead] = {kPermissionDenied};
  system.failure_reason = "the lock of another program";
  EXPECT_EQ(RunKepstamp(system), 255);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"tidy", "copy SALES.001 SS020195.001"}));
  // The log is unchanged, so its newest record is still 28 January. That is what lets the second
  // run start again at the 29th.
  EXPECT_EQ(system.record_contents["Kepstamp.log"], history);
  EXPECT_EQ(system.diagnostics,
            "kepstamp: cannot read Kepstamp.log in /srv/accounts for the "
            "catch-up: the lock of another program (Permission denied at "
            "0004:0040)\n");

  // Today's copy is there now, from the member as it is.
  system.directory.push_back(RegularFile("SS020195.001"));
  // The file made by the first run is put into the listing by hand, with a time before every
  // missed midnight like that of its member.
  system.modified["SS020195.001"] = 0;
  system.history_faults.clear();
  // Cleared so that the list below holds the second run alone.
  system.calls.clear();
  system.clock = DateTime{1995, 2, 1, 9, 30, 0, 4};
  EXPECT_EQ(RunKepstamp(system), 0);
  // Each missed day has its own line, today's copy is made again over the one that is there, and
  // the marker is written once, at the very end.
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{
                "tidy", "catch-up SALES.001 SS012995.001", "log Kepstamp.log",
                "catch-up SALES.001 SS013095.001", "log Kepstamp.log",
                "catch-up SALES.001 SS013195.001", "log Kepstamp.log",
                "copy SALES.001 SS020195.001", "log Kepstamp.log",
                "marker Kepstamp.run"}));
}

// The catch-up plans as a normal run of that period would: what that plan
// refuses is a failed catch-up copy, named in its place; the others are
// made, and the catch-up is not recorded.
TEST(RunKepstamp, ARefusedCatchUpCopyFailsTheCatchUp) {
  struct Case {
    std::string command_text;
    std::vector<std::string> members;
    std::vector<std::string> calls;
    std::string refusal;
  };
  // In the first case both spellings of the member lead to SALE0195.001, and the one listed first
  // gets it. In the second the set's own name is that of its monthly copy: one member would
  // overwrite the other, and the other finds its target claimed, so both are refused and only the
  // tidy-up is left. On 1 February no month closes, so today's copies do not appear in either
  // case.
  const Case cases[] = {
      {"SALES /C",
       {"SALES.001", "sales.001", "SALES.002"},
       {"tidy", "catch-up SALES.001 SALE0195.001",
        "catch-up SALES.002 SALE0195.002"},
       "Cannot copy sales.001 to SALE0195.001: another member has the same "
       "target\n"},
      {"SALE0195 /C",
       {"sale0195.001", "SALE0195.001"},
       {"tidy"},
       "Cannot copy sale0195.001 to SALE0195.001: the target is another "
       "member of the file set\n"
       "Cannot copy SALE0195.001 to SALE0195.001: another member has the "
       "same target\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.command_text = c.command_text;
    system.clock = DateTime{1995, 2, 1, 9, 15, 0, 4};
    for (const std::string& name : c.members) {
      system.directory.push_back(RegularFile(name));
      system.modified[name] = 0;
    }
    EXPECT_EQ(RunKepstamp(system), 255) << c.command_text;
    // The calls end without a log line or marker, although one copy of the first case was made: a
    // period with a refused copy is not recorded.
    EXPECT_EQ(system.calls, c.calls) << c.command_text;
    EXPECT_EQ(system.console,
              c.refusal +
                  "\nPath/File access error in module KEPSTAMP at address "
                  "0003:0020\n")
        << c.command_text;
  }
}

// Each failure of a run: the report it ends with, at its point, after what
// it did, and what failed, on which file and why, which the line on
// standard error tells (its words are failure_diagnostic_test's).
TEST(RunKepstamp, EachFailureIsReportedAtItsOwnPoint) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture anything; all they change is
    // the fake they are given. It is called after the common setup and may replace any part of it,
    // the command line and the clock included.
    void (*fault)(FakeSystem&);
    std::string console;  // everything the run wrote there
    int listings;
    std::vector<std::string> calls;
    Failure failed;  // what failed, on which file, and why
  };
  const std::vector<std::string> nothing;
  // These lists grow by one step each: copied, logged, marked. The fake notes a log or marker call
  // even when it fails, so a case whose log cannot be opened still expects the list that ends with
  // the log.
  const std::vector<std::string> copied = {"tidy",
                                           "copy SALES.001 SALE0195.001"};
  std::vector<std::string> logged = copied;
  logged.push_back("log Kepstamp.log");
  std::vector<std::string> marked = logged;
  marked.push_back("marker Kepstamp.run");
  // The text begins with a line break, which the loop below relies on to cut the report out of the
  // console. After an earlier line the two breaks in a row are found and the cut falls on the
  // second. When the report stands alone nothing is found, and npos + 1 wraps to 0, which takes
  // the whole text.
  auto report = [](const char* text, const char* point) {
    return "\n" + std::string(text) + " in module KEPSTAMP at address " +
           point + "\n";
  };
  // The default reason is the same text that the loop sets as the fake's failure_reason; a case
  // that changes one has to change the other.
  auto failed = [](int number, Failed what, std::string name = {},
                   std::string reason = "the words") {
    Failure failure{number, what};
    failure.name = std::move(name);
    failure.reason = std::move(reason);
    return failure;
  };
  // For failures that also show a time. The reason is passed in each case, since a clock out of
  // range has none from the system.
  auto at_clock = [&](Failed what, const DateTime& clock, std::string reason) {
    Failure failure = failed(kIllegalFunctionCall, what, {}, reason);
    failure.clock = clock;
    return failure;
  };
  Failure copy =
      failed(kDiskFull, Failed::kCopy, "SALES.001", "No space left on device");
  copy.target = "SALE0195.001";
  // The copier names the part of the copy that failed.
  Failure reading = copy;
  reading.what = Failed::kCopyRead;
  reading.number = kFileNotFound;
  reading.reason = "No such file or directory";
  Failure making = copy;
  making.what = Failed::kCopyMake;
  // The cases follow the order of the run, and the count of listings marks the border: everything
  // checked before the directory is searched expects 0, and the later ones 1. The local day that
  // fails is 31 December 1994, the month's end the catch-up asks about.
  const Case cases[] = {
      {"signals",
       [](FakeSystem& s) { s.signals_failure = kIllegalFunctionCall; },
       report("Illegal function call", "0007:0020"), 0, nothing,
       failed(kIllegalFunctionCall, Failed::kSignals)},
      {"clock", [](FakeSystem& s) { s.clock_failure = kIllegalFunctionCall; },
       report("Illegal function call", "0001:0010"), 0, nothing,
       failed(kIllegalFunctionCall, Failed::kClock)},
      {"clock out of range", [](FakeSystem& s) { s.clock.year = 2079; },
       report("Illegal function call", "0001:0010"), 0, nothing,
       at_clock(Failed::kClockRange, DateTime{2079, 1, 31, 23, 58, 0, 3}, "")},
      {"period end's local day",
       [](FakeSystem& s) { s.start_of_day_failure = kIllegalFunctionCall; },
       report("Illegal function call", "0001:0010"), 1, nothing,
       at_clock(Failed::kLocalDay, DateTime{1994, 12, 31}, "the words")},
      {"bad name, on a day that closes no period",
       [](FakeSystem& s) {
         // The option stands alone, so the set's name is empty. The clock is moved to a day
         // without copies to show that the name is refused before the day matters.
         s.command_text = "/M";
         s.clock = DateTime{1995, 1, 30, 23, 58, 0, 2};
       },
       report("Bad file name", "0002:0010"), 0, nothing,
       failed(kBadFileName, Failed::kSetName, "", "is empty")},
      {"name too long",
       [](FakeSystem& s) { s.command_text = "PAYROLL2024 /C"; },
       report("Bad file name", "0002:0010"), 0, nothing,
       failed(kBadFileName, Failed::kSetName, "PAYROLL2024",
              "is longer than eight characters")},
      {"drive letter", [](FakeSystem& s) { s.command_text = "C:SALES /C"; },
       report("Device unavailable", "0002:0020"), 0, nothing,
       failed(kDeviceUnavailable, Failed::kDriveLetter, "C:SALES",
              "starts with a drive letter: the set must be in the current "
              "directory")},
      {"listing: a failure, not an empty set",
       [](FakeSystem& s) { s.listing_failure = kPathNotFound; },
       report("Path not found", "0002:0030"), 1, nothing,
       failed(kPathNotFound, Failed::kListing)},
      {"copy: no records",
       [](FakeSystem& s) {
         // The list stops at the copy: after a copy failed neither the log nor the marker is
         // touched.
         s.copy_outcomes["SALES.001"] =
             testing::FailedCopy(kDiskFull, "No space left on device");
       },
       "Cannot copy SALES.001 to SALE0195.001: No space left on device\n" +
           report("Disk full", "0003:0010"),
       1, copied, copy},
      {"copy: its member cannot be read",
       [](FakeSystem& s) {
         s.copy_outcomes["SALES.001"] = testing::FailedCopy(
             kFileNotFound, "No such file or directory", CopyStep::kReadMember);
       },
       "Cannot copy SALES.001 to SALE0195.001: No such file or directory\n" +
           report("File not found", "0003:0010"),
       1, copied, reading},
      {"copy: it cannot be made in the directory",
       [](FakeSystem& s) {
         s.copy_outcomes["SALES.001"] = testing::FailedCopy(
             kDiskFull, "No space left on device", CopyStep::kMakeCopy);
       },
       "Cannot copy SALES.001 to SALE0195.001: No space left on device\n" +
           report("Disk full", "0003:0010"),
       1, copied, making},
      {"flush after the copies",
       [](FakeSystem& s) { s.sync_failure = kDeviceIoError; },
       report("Device I/O error", "0005:0020"), 1, copied,
       failed(kDeviceIoError, Failed::kDirectoryFlush)},
      {"log clock",
       [](FakeSystem& s) {
         s.clock_failure = kIllegalFunctionCall;
         // The run reads the clock once at its start and again for the log line. Letting one
         // reading pass puts the failure after the copies, and its point is 0001:0020 instead of
         // 0001:0010.
         s.readings_before_failure = 1;
       },
       report("Illegal function call", "0001:0020"), 1, copied,
       failed(kIllegalFunctionCall, Failed::kLogClock)},
      {"the history: today's copies made, no line",
       [](FakeSystem& s) {
         // The copies of today do not depend on the history, so they are made, but no line is
         // written after the failed read.
         s.record_read_failure = kPermissionDenied;
         s.failure_reason = "Resource temporarily unavailable";
       },
       report("Permission denied", "0004:0040"), 1, copied,
       failed(kPermissionDenied, Failed::kHistory, "Kepstamp.log",
              "Resource temporarily unavailable")},
      {"log open",
       [](FakeSystem& s) {
         s.log_faults[RecordCall::kOpen] = {kPermissionDenied};
         s.failure_reason = "Read-only file system";
       },
       report("Permission denied", "0004:0010"), 1, logged,
       failed(kPermissionDenied, Failed::kLogOpen, "Kepstamp.log",
              "Read-only file system")},
      {"log lock",
       [](FakeSystem& s) {
         // A failed lock and a failed write both report 0004:0020, so what tells them apart is the
         // Failed value in the diagnostic.
         s.log_faults[RecordCall::kLock] = {kPermissionDenied};
       },
       report("Permission denied", "0004:0020"), 1, logged,
       failed(kPermissionDenied, Failed::kLogLock, "Kepstamp.log")},
      {"log write",
       [](FakeSystem& s) { s.log_faults[RecordCall::kWrite] = {kDiskFull}; },
       report("Disk full", "0004:0020"), 1, logged,
       failed(kDiskFull, Failed::kLogWrite, "Kepstamp.log")},
      {"log flush",
       [](FakeSystem& s) {
         // Flush and close share 0004:0030 in the same way.
         s.log_faults[RecordCall::kFlush] = {kDeviceIoError};
       },
       report("Device I/O error", "0004:0030"), 1, logged,
       failed(kDeviceIoError, Failed::kLogFlush, "Kepstamp.log")},
      {"log close",
       [](FakeSystem& s) {
         s.log_faults[RecordCall::kClose] = {kDeviceIoError};
       },
       report("Device I/O error", "0004:0030"), 1, logged,
       failed(kDeviceIoError, Failed::kLogClose, "Kepstamp.log")},
      {"marker", [](FakeSystem& s) { s.marker_failure = kPermissionDenied; },
       report("Permission denied", "0005:0010"), 1, marked,
       failed(kPermissionDenied, Failed::kMarker, "Kepstamp.run")},
      {"lost console line: the work is done, then the run fails",
       [](FakeSystem& s) {
         // A copying run is silent when all goes well, so the member is made its own copy to have
         // a line to lose. The fake keeps the text even though the write fails, which is why it is
         // still expected.
         s.console_failure = kDiskFull;
         s.console_failure_reason = "No space left on device";
         s.copy_outcomes["SALES.001"].outcome = CopyOutcome::kSameFile;
       },
       "File cannot be copied onto itself\n" + report("Disk full", "0007:0010"),
       1, marked,
       failed(kDiskFull, Failed::kConsole, {}, "No space left on device")},
      {"lost console line after another failure: the other is reported",
       [](FakeSystem& s) {
         // The console is broken as well, but the report is the only text this run writes. The
         // log's failure came first and must not give way to the lost line.
         s.console_failure = kDeviceIoError;
         s.log_faults[RecordCall::kOpen] = {kPathFileAccessError};
       },
       report("Path/File access error", "0004:0010"), 1, logged,
       failed(kPathFileAccessError, Failed::kLogOpen, "Kepstamp.log")},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.command_text = "SALES /C";
    // The log and the marker are present already, and the log being there is what gives /C a
    // history to read.
    system.directory = {RegularFile("SALES.001"), RegularFile("Kepstamp.log"),
                        RegularFile("Kepstamp.run")};
    system.failure_reason = "the words";
    // Applied last, so that a case can override the command line, the directory and the reason set
    // above.
    c.fault(system);
    EXPECT_EQ(RunKepstamp(system), 255) << c.what;
    EXPECT_EQ(system.console, c.console) << c.what;
    EXPECT_EQ(system.listings, c.listings) << c.what;
    EXPECT_EQ(system.calls, c.calls) << c.what;
    // The report's point is what failed's own.
    EXPECT_EQ(c.console.substr(c.console.rfind("\n\n") + 1),
              FormatFailureReport(c.failed))
        << c.what;
    // The directory passed here is the path the fake reports for itself; the diagnostic can name
    // it, while the report on the console does not.
    EXPECT_EQ(system.diagnostics,
              FormatFailureDiagnostic(c.failed, "/srv/accounts"))
        << c.what;
  }
}

// Standard error holds the warnings of a command line that can never copy,
// and of a copying day with no member; standard output, the calls and the
// exit code stay as they are. A valid command line is silent.
TEST(RunKepstamp, WarningsGoToStandardErrorAlone) {
  struct Case {
    std::string command_text;
    DateTime clock;
    std::vector<std::string> members;
    std::vector<std::string> calls;
    std::string diagnostics;
  };
  const DateTime month_end{1995, 1, 31, 23, 58, 0, 3};
  const DateTime ordinary{1995, 1, 30, 23, 58, 0, 2};
  // No copy appears because none of these sets has a member to copy, but the line and the marker
  // are written all the same.
  const std::vector<std::string> logged = {"tidy", "log Kepstamp.log",
                                           "marker Kepstamp.run"};
  // The misspelt SLAES is silent on an ordinary day and warned of on a month's end, when its line
  // would be logged. An option that selects no period is warned of with a member present. The
  // option written with a dash becomes part of the name, so that one mistake brings two warnings.
  const Case cases[] = {
      {"SALES", ordinary, {"SALES.001"}, {}, ""},
      {"SLAES", ordinary, {"SALES.001"}, {}, ""},
      {"SALES /V",
       month_end,
       {"SALES.001"},
       {},
       "kepstamp: warning: \"/V\" selects no period: the set \"SALES\" is "
       "never copied (the periods are /D, /W and /M)\n"},
      {"SALES -D",
       month_end,
       {"SALES.001"},
       logged,
       "kepstamp: warning: \"-D\" is taken as part of the set name \"SALES "
       "-D\", as on DOS: options start with / (/D, /W, /M, /P, /C, /K:n)\n"
       "kepstamp: warning: the set \"SALES -D\" has no member in "
       "/srv/accounts: nothing is copied, yet the log line is written, as on "
       "DOS\n"},
      {"SLAES",
       month_end,
       {"SALES.001"},
       logged,
       "kepstamp: warning: the set \"SLAES\" has no member in /srv/accounts: "
       "nothing is copied, yet the log line is written, as on DOS\n"},
      {"SALES",
       month_end,
       {"SALES.BAK"},
       logged,
       "kepstamp: warning: the set \"SALES\" has no member to copy in "
       "/srv/accounts: nothing is copied, yet the log line is written, as on "
       "DOS\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.command_text = c.command_text;
    system.clock = c.clock;
    system.directory = testing::Listing(c.members);
    // A warning never changes the exit code of a real run; only the preview turns one into 1.
    EXPECT_EQ(RunKepstamp(system), 0) << c.command_text;
    EXPECT_EQ(system.console, "") << c.command_text;
    EXPECT_EQ(system.calls, c.calls) << c.command_text;
    EXPECT_EQ(system.diagnostics, c.diagnostics) << c.command_text;
  }
}

// The directory's path is read for the lines that name it, once a run
// however many do, and never by a run that names no directory.
TEST(RunKepstamp, TheDirectorysPathIsReadOnceWhenALineNamesIt) {
  FakeSystem named;
  named.command_text = "SALES";
  // With no member in the directory the run warns, goes on to the marker and fails there, so two
  // separate lines need the path.
  named.marker_failure = kPermissionDenied;
  EXPECT_EQ(RunKepstamp(named), 255);
  EXPECT_NE(named.diagnostics.find("has no member in /srv/accounts"),
            std::string::npos);
  EXPECT_NE(named.diagnostics.find("cannot write Kepstamp.run in "
                                   "/srv/accounts"),
            std::string::npos);
  EXPECT_EQ(named.path_reads, 1);

  FakeSystem unnamed;
  // A preview with nothing amiss has no line that names the directory, so the path is not asked
  // for.
  unnamed.command_text = "SALES /P";
  unnamed.directory = {RegularFile("SALES.001")};
  EXPECT_EQ(RunKepstamp(unnamed), 0);
  EXPECT_EQ(unnamed.path_reads, 0);
}

// The preview looks at what the copying run would meet, writes nothing,
// lists each problem, and exits 1; with none it is as it always was.
TEST(RunKepstamp, ThePreviewListsTheProblemsItFindsAndExitsOne) {
  FakeSystem system;
  system.command_text = "SALES /P";
  // Each entry carries its own problem: the two spellings of SALES.002 collide in one target, the
  // copy's name is taken by a directory, and the log and the marker are found as links. SALES.001
  // is sound in itself, but its target is not.
  system.directory = {RegularFile("SALES.001"),    RegularFile("SALES.002"),
                      RegularFile("sales.002"),    RegularFile("SALE0195.001"),
                      RegularFile("KEPSTAMP.LOG"), RegularFile("Kepstamp.run")};
  system.directory_refused = "Permission denied";
  FileProbe unreadable;
  unreadable.kind = FileKind::kRegular;
  // A regular file with a single link, so the refused read is the only thing wrong with it.
  unreadable.links = 1;
  unreadable.use_refused = "Permission denied";
  system.probes["SALES.002"] = unreadable;
  FileProbe directory;
  directory.kind = FileKind::kDirectory;
  system.probes["SALE0195.001"] = directory;
  FileProbe link;
  link.kind = FileKind::kLink;
  system.probes["KEPSTAMP.LOG"] = link;
  FileProbe linked;
  linked.kind = FileKind::kRegular;
  linked.links = 2;
  system.probes["Kepstamp.run"] = linked;
  EXPECT_EQ(RunKepstamp(system), 1);
  EXPECT_TRUE(system.calls.empty());
  EXPECT_EQ(system.listings, 1);
  EXPECT_EQ(system.diagnostics, "");
  // The order is part of the check: the directory first, then the copies in the order of the plan
  // with the target or the member at fault, then the log and the marker.
  const std::string problems =
      "Problems:\n"
      "  the directory /srv/accounts cannot be written: Permission denied\n"
      "  SALE0195.001 is a directory, which a copy cannot replace\n"
      "  SALES.002 cannot be read: Permission denied\n"
      "  sales.002 -> SALE0195.002: another member has the same target\n"
      "  KEPSTAMP.LOG is a symbolic link, which the run refuses\n"
      "  Kepstamp.run has another hard link, which the run refuses\n";
  // Stops the test here if the text is too short; the subtraction below would otherwise wrap round
  // and substr would throw.
  ASSERT_GE(system.console.size(), problems.size());
  EXPECT_EQ(system.console.substr(system.console.size() - problems.size()),
            problems);
  // The first place the heading is found is also the start of the tail, so it appears once and
  // nothing follows the list.
  EXPECT_EQ(system.console.find("Problems:"),
            system.console.size() - problems.size());

  // Nothing amiss: the preview's lines alone, and exit 0.
  FakeSystem fine;
  fine.command_text = "SALES /P";
  fine.directory = {RegularFile("SALES.001"), RegularFile("Kepstamp.log")};
  EXPECT_EQ(RunKepstamp(fine), 0);
  EXPECT_EQ(fine.console.find("Problems:"), std::string::npos);
  // The target is looked at although the listing lacks it, while a marker that is not listed is
  // not.
  EXPECT_EQ(fine.probed, (std::vector<std::string>{"SALES.001", "SALE0195.001",
                                                   "Kepstamp.log"}));
  // No day ever copies: nothing would ever be written, nothing is looked at.
  FakeSystem never;
  never.command_text = "SALES /X /P";
  never.directory = fine.directory;
  // Set so that a look would have something to find; the run still ends with 0.
  never.directory_refused = "Permission denied";
  EXPECT_EQ(RunKepstamp(never), 0);
  EXPECT_TRUE(never.probed.empty());
}

// The preview's warnings come after its problems and make it exit 1 too:
// a set with nothing to copy on its copying day, whose run still logs it.
TEST(RunKepstamp, ThePreviewWarnsOfASetWithNothingToCopy) {
  const std::string no_member =
      "Warnings:\n"
      "  the set \"SLAES\" has no member in /srv/accounts: nothing is copied, "
      "yet the log line is written, as on DOS\n";
  FakeSystem misspelt;
  misspelt.command_text = "SLAES /P";
  misspelt.directory = {RegularFile("SALES.001")};
  // The same misspelling ends a real run with 0. In the preview the warning goes to the console
  // instead of standard error, so diagnostics stays empty.
  EXPECT_EQ(RunKepstamp(misspelt), 1);
  EXPECT_TRUE(misspelt.calls.empty());
  EXPECT_EQ(misspelt.diagnostics, "");
  ASSERT_GE(misspelt.console.size(), no_member.size());
  EXPECT_EQ(misspelt.console.substr(misspelt.console.size() - no_member.size()),
            no_member);

  FakeSystem both;
  both.command_text = "SLAES /P";
  both.directory = {RegularFile("SALES.001")};
  both.directory_refused = "Permission denied";
  EXPECT_EQ(RunKepstamp(both), 1);
  // Problems come before warnings. Both lines name the directory, yet its path is read just once.
  const std::string listed =
      "Problems:\n"
      "  the directory /srv/accounts cannot be written: Permission denied\n" +
      no_member;
  ASSERT_GE(both.console.size(), listed.size());
  EXPECT_EQ(both.console.substr(both.console.size() - listed.size()), listed);
  EXPECT_EQ(both.path_reads, 1);

  // Nothing that could be copied, on a day that closes no period either.
  FakeSystem backup;
  backup.command_text = "SALES /P";
  // A real run on 30 January would say nothing of this set; the preview warns on any day, as long
  // as the period can ever close.
  backup.clock = DateTime{1995, 1, 30, 9, 15, 0, 2};
  backup.directory = {RegularFile("SALES.BAK")};
  EXPECT_EQ(RunKepstamp(backup), 1);
  EXPECT_NE(backup.console.find("Warnings:\n  the set \"SALES\" has no member "
                                "to copy in /srv/accounts"),
            std::string::npos);
  // No day ever copies: no line is ever written, and nothing warned of.
  FakeSystem never;
  never.command_text = "SLAES /X /P";
  EXPECT_EQ(RunKepstamp(never), 0);
  EXPECT_EQ(never.console.find("Warnings:"), std::string::npos);
}

// SALES daily with /K:2 on 01/05/95, its copies of the days before and
// today's there, each modified on its own day.
FakeSystem KeepingTwo(const std::string& options = "/D /K:2") {
  FakeSystem system;
  system.command_text = "SALES " + options;
  system.clock = DateTime{1995, 1, 5, 23, 58, 0, 5};
  system.directory = {RegularFile("SALES.001")};
  for (const char* day : {"01", "02", "03", "04", "05"}) {
    const std::string copy = std::string("SS01") + day + "95.001";
    system.directory.push_back(RegularFile(copy));
    // One minute past midnight of the copy's own day. The weekday is left at 0.
    system.modified[copy] =
        testing::LocalMidnight(DateTime{1995, 1, std::stoi(day), 0, 0, 0, 0}) +
        60;
  }
  // The member has the time of today's copy, as if unchanged since that copy was made.
  system.modified["SALES.001"] = system.modified["SS010595.001"];
  return system;
}

TEST(RunKepstamp, OldCopiesAreRemovedAfterTodaysCopiesAndLine) {
  FakeSystem system = KeepingTwo();
  EXPECT_EQ(RunKepstamp(system), 0);
  // The removal is the last step, after the marker, so a run that fails earlier has lost no old
  // copy. Of five period ends the 4th and 5th are kept, and the rest go from the oldest on.
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{
                "tidy", "copy SALES.001 SS010595.001", "log Kepstamp.log",
                "marker Kepstamp.run", "remove SS010195.001",
                "remove SS010295.001", "remove SS010395.001"}));
  EXPECT_EQ(system.diagnostics, "");
  EXPECT_EQ(system.listings, 2);  // the run's and the removal's
}

// A failed run, and one that made no copy, remove nothing.
TEST(RunKepstamp, OnlyARunThatMadeACopyAndFailedNowhereRemovesOldCopies) {
  // Each case makes one change to a run that, as the test above shows, removes three copies, so an
  // empty list can only come from that change.
  struct Case {
    const char* what;
    void (*set)(FakeSystem&);
    int exit;
  };
  const Case cases[] = {
      {"a copy failed",
       [](FakeSystem& s) {
         s.copy_outcomes["SALES.001"] = testing::FailedCopy(kDiskFull, "full");
       },
       255},
      {"the line failed",
       [](FakeSystem& s) { s.log_faults[RecordCall::kWrite] = {kDiskFull}; },
       255},
      {"the marker failed",
       [](FakeSystem& s) { s.marker_failure = kPathFileAccessError; }, 255},
      {"a console line was lost",
       [](FakeSystem& s) {
         // Its line that the member is its own copy does not get out.
         s.directory.push_back(RegularFile("SALES.002"));
         // SALES.001 is still copied in this case, so the lost line alone holds the removal back.
         s.copy_outcomes["SALES.002"] = {CopyOutcome::kSameFile, 0, ""};
         s.console_failure = kDeviceIoError;
       },
       255},
      {"the members are gone",
       [](FakeSystem& s) { s.directory.erase(s.directory.begin()); }, 0},
      {"the member is its own copy",
       [](FakeSystem& s) {
         s.copy_outcomes["SALES.001"] = {CopyOutcome::kSameFile, 0, ""};
       },
       0},
  };
  // The last two cases end with 0: nothing failed, but without a new copy the old ones may be the
  // only ones, so they stay.
  for (const Case& c : cases) {
    FakeSystem system = KeepingTwo();
    c.set(system);
    EXPECT_EQ(RunKepstamp(system), c.exit) << c.what;
    EXPECT_TRUE(system.removed.empty()) << c.what;
  }
  // A catch-up that failed, though today's copies were made.
  FakeSystem caught_up = KeepingTwo("/D /K:2 /C");
  caught_up.directory.pop_back();  // 01/05 missed, 01/06 today
  caught_up.clock = DateTime{1995, 1, 6, 23, 58, 0, 6};
  // Keyed by the target, so only the catch-up copy of 5 January fails and the member's copy for
  // the 6th succeeds.
  caught_up.target_outcomes["SS010595.001"] =
      testing::FailedCopy(kDiskFull, "full");
  EXPECT_EQ(RunKepstamp(caught_up), 255);
  EXPECT_TRUE(caught_up.removed.empty());
  // A log whose history cannot be read: the catch-up fails, though today's
  // copies and nothing else were made.
  FakeSystem unread = KeepingTwo("/D /K:2 /C");
  unread.directory.push_back(RegularFile("Kepstamp.log"));
  unread.record_contents["Kepstamp.log"] =
      "SALES was Copied to SS010495 on 01/04/95 at 11:58 PM\r\n";
  // The log is listed and has a line, so the failure is that of reading it and not of a missing
  // log.
  unread.history_faults[RecordCall::kRead] = {kDeviceIoError};
  EXPECT_EQ(RunKepstamp(unread), 255);
  EXPECT_TRUE(unread.removed.empty());
}

TEST(RunKepstamp, AnOldCopyThatCannotBeRemovedIsAWarning) {
  FakeSystem system = KeepingTwo();
  system.removal_failures["SS010295.001"] = "Permission denied";
  // The copies and the record were complete before the removal began, so the run still counts as a
  // success.
  EXPECT_EQ(RunKepstamp(system), 0);
  // The failed removal does not end the loop: the copy of the 3rd is removed after that of the 2nd
  // could not be.
  EXPECT_EQ(system.removed,
            (std::vector<std::string>{"SS010195.001", "SS010395.001"}));
  EXPECT_EQ(system.diagnostics,
            "kepstamp: warning: cannot remove the old copy SS010295.001: "
            "Permission denied\n");
  EXPECT_EQ(system.console, "");
}

TEST(RunKepstamp, ThePreviewListsTheOldCopiesTheRunRemoves) {
  FakeSystem preview = KeepingTwo("/D /K:2 /P");
  // Old copies to be removed are plain news, neither a problem nor a warning, so the preview ends
  // with 0.
  EXPECT_EQ(RunKepstamp(preview), 0);
  EXPECT_TRUE(preview.removed.empty());
  EXPECT_NE(preview.console.find(
                "Old copies, keeping those of the 2 newest period ends:\n"
                "  SS010195.001, of 01/01/95: to be removed\n"
                "  SS010295.001, of 01/02/95: to be removed\n"
                "  SS010395.001, of 01/03/95: to be removed\n"),
            std::string::npos)
      << preview.console;
  // Another set's copies take the same names: a warning, and exit 1.
  FakeSystem shared = KeepingTwo("/D /K:2 /P");
  shared.directory.push_back(RegularFile("Kepstamp.log"));
  // STATS kept daily would use the same SS names, so the section lists no copy and points to the
  // warning that gives the reason.
  shared.record_contents["Kepstamp.log"] =
      "STATS was Copied to SS010495 on 01/04/95 at 11:58 PM\r\n";
  EXPECT_EQ(RunKepstamp(shared), 1);
  EXPECT_NE(shared.console.find("Old copies, keeping those of the 2 newest "
                                "period ends: none removed (see the "
                                "warnings)\nWarnings:\n  no old copy is "
                                "removed: Kepstamp.log names the set "
                                "\"STATS\""),
            std::string::npos)
      << shared.console;
}

TEST(RunKepstamp, HelpAndVersion) {
  FakeSystem help;
  help.command_text = "--help";
  EXPECT_EQ(RunKepstamp(help), 0);
  // A search backwards from position 0 can match only there, so this checks that the text begins
  // with the usage line.
  EXPECT_EQ(help.console.rfind(
                "Usage: kepstamp NAME [/D | /W | /M] [/P] [/C] [/K:n]\n", 0),
            0u);
  EXPECT_EQ(help.listings, 0);
  FakeSystem version;
  version.command_text = "--version";
  EXPECT_EQ(RunKepstamp(version), 0);
  EXPECT_EQ(version.console.rfind("kepstamp ", 0), 0u);
}

}  // namespace
}  // namespace kepstamp
