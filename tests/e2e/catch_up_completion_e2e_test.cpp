// What the catch-up makes again, as the real binary does it: a period-end
// copy taken early in its day completed, the weekly name two Saturdays
// share, the warnings of a catch-up and of a clock that may be wrong, and
// the preview's warning of a period end with no line.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

void File(const TempDir& dir, const std::string& name,
          const std::string& content, std::time_t modified) {
  dir.Write(name, content);
  dir.SetModified(name, modified);
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class CatchUpCompletion : public RunTest {};

// An office PC booted on the month's last day takes the month-end copy in
// the morning: the next run with /C completes it with the afternoon's work.
TEST_F(CatchUpCompletion, AnEarlyPeriodEndCopyIsCompleted) {
  const std::string early = LogLine("SALES", "SALE0495", "04/30/95 at 8:30 AM");
  const std::time_t before_the_line = Utc(1995, 4, 29, 17);
  // Each case: the copy .002 has, and a line another set may have left.
  struct Case {
    const char* what;
    std::time_t copy_002_modified;
    std::string other_line;
    bool made_again;
  };
  const Case cases[] = {
      {"the set's own copy", before_the_line, "", true},
      {"a file modified after the early line is not the set's",
       Utc(1995, 4, 30, 12), "", false},
      {"another set's copies take the same names", before_the_line,
       LogLine("SALEM", "SALE0495", "04/30/95 at 9:00 AM"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string history = early + c.other_line;
    dir.Write("Kepstamp.log", history);
    File(dir, "SALES.001", "one\n", before_the_line);
    File(dir, "SALE0495.001", "one\n", before_the_line);
    File(dir, "SALES.002", "two, afternoon\n", Utc(1995, 4, 30, 15));
    File(dir, "SALE0495.002", "two, morning\n", c.copy_002_modified);
    File(dir, "SALES.003", "three, May\n", Utc(1995, 5, 1, 9));
    File(dir, "SALE0495.003", "three, April\n", before_the_line);
    File(dir, "SALES.004", "four\n", Utc(1995, 4, 30, 16));  // a new member
    const Snapshot before = TakeSnapshot(dir);

    RunResult preview =
        RunKepstamp(dir, {"SALES", "/P", "/C"}, At("1995-05-01 10:00:00"));
    EXPECT_EQ(preview.exit_code, 0) << preview.out;
    EXPECT_EQ(TakeSnapshot(dir), before);
    const std::string replaced =
        c.made_again ? "to be made again, changed after its copy"
                     : "not made, a copy of that name exists";
    for (const std::string& line : {
             std::string("Catch-up for 04/30/95, as SALE0495, completed after "
                         "its copy of 8:30 AM:\n"),
             std::string("  SALES.001 -> SALE0495.001: made already, from the "
                         "member as it is\n"),
             "  SALES.002 -> SALE0495.002: " + replaced + "\n",
             std::string("  SALES.003 -> SALE0495.003: not made, changed "
                         "after 04/30/95\n"),
             std::string("  SALES.004 -> SALE0495.004: to be made\n"),
         })
      EXPECT_TRUE(Holds(preview.out, line)) << line << preview.out;

    RunResult result =
        RunKepstamp(dir, {"SALES", "/C"}, At("1995-05-01 10:00:00"));
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, "");
    Snapshot after = TakeSnapshot(dir);
    EXPECT_EQ(after["SALE0495.001"], before.at("SALE0495.001"));
    EXPECT_EQ(after["SALE0495.003"], before.at("SALE0495.003"));
    if (c.made_again) {
      EXPECT_EQ(dir.Read("SALE0495.002"), "two, afternoon\n");
    } else {
      EXPECT_EQ(after["SALE0495.002"], before.at("SALE0495.002"));
    }
    EXPECT_EQ(dir.Read("SALE0495.004"), "four\n");
    EXPECT_EQ(dir.Read("Kepstamp.log"),
              history + LogLine("SALES", "SALE0495", "05/01/95 at 10:00 AM"));

    // Completed once: its line is of the next day.
    const Snapshot completed = TakeSnapshot(dir);
    RunResult next =
        RunKepstamp(dir, {"SALES", "/C"}, At("1995-05-02 10:00:00"));
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_EQ(TakeSnapshot(dir), completed);
  }
}

// 28 March and 4 April 2026 are both week 13: a normal run on both would
// have left the copies of 4 April under that name.
TEST_F(CatchUpCompletion, TheWeeklyNameTwoSaturdaysShare) {
  struct Case {
    const char* what;
    std::string history;
    std::time_t copy_modified;  // of a SAL1326w.001 there; 0: none
    std::string copy;           // what SAL1326w.001 holds after the run
    bool recorded;
    std::string header;
  };
  const Case cases[] = {
      {"both missed: the later only",
       LogLine("SALES", "SAL1226w", "03/21/26 at 11:55 PM"), 0, "april\n", true,
       "Catch-up for 04/04/26, as SAL1326w:\n"},
      {"the set's own copy of 28 March replaced",
       LogLine("SALES", "SAL1326w", "03/28/26 at 11:55 PM"), Utc(2026, 3, 25),
       "april\n", true,
       "Catch-up for 04/04/26, as SAL1326w, replacing the copy of 03/28/26:\n"},
      {"a file there modified after that line is not the set's",
       LogLine("SALES", "SAL1326w", "03/28/26 at 11:55 PM"), Utc(2026, 3, 30),
       "march\n", false,
       "Catch-up for 04/04/26, as SAL1326w, replacing the copy of 03/28/26:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("Kepstamp.log", c.history);
    File(dir, "SALES.001", "april\n", Utc(2026, 4, 2, 12));
    if (c.copy_modified != 0)
      File(dir, "SAL1326w.001", "march\n", c.copy_modified);
    RunResult preview = RunKepstamp(dir, {"SALES", "/W", "/P", "/C"},
                                    At("2026-04-08 09:00:00"));
    EXPECT_TRUE(Holds(preview.out, c.header)) << preview.out;
    RunResult result =
        RunKepstamp(dir, {"SALES", "/W", "/C"}, At("2026-04-08 09:00:00"));
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(dir.Read("SAL1326w.001"), c.copy);
    EXPECT_EQ(dir.Read("Kepstamp.log"),
              c.history + (c.recorded ? LogLine("SALES", "SAL1326w",
                                                "04/08/26 at 9:00 AM")
                                      : ""));
    // One copy of the name, no other.
    std::vector<std::string> names = Names(dir);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) {
                              return name.rfind("SAL", 0) == 0 &&
                                     name != "SALES.001";
                            }),
              1);
  }
}

// Standard error says when a catch-up reaches far back and when a member
// is newer than the run's clock; an ordinary catch-up of two days is silent.
TEST_F(CatchUpCompletion, TheWarningsOfACatchUpAndOfAClockThatMayBeWrong) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string history;
    std::time_t modified;
    std::string when;
    std::string err;
  };
  const Case cases[] = {
      {"three months back",
       {"SALES", "/C"},
       LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM"),
       Utc(1994, 10, 20),
       "1995-02-01 09:15:00",
       "kepstamp: warning: catching up 3 missed period ends back to 11/30/94; "
       "the set's last copy is of 10/31/94\n"},
      {"an ordinary catch-up of two days",
       {"SALES", "/D", "/C"},
       LogLine("SALES", "SS012995", "01/29/95 at 11:55 PM"),
       Utc(1995, 1, 20),
       "1995-01-31 23:55:00",
       ""},
      {"a member modified three hours after the run's time",
       {"SALES"},
       "",
       Utc(1995, 1, 31, 15),
       "1995-01-31 12:00:00",
       "kepstamp: warning: SALES.001 was modified on 01/31/95 at 3:00 PM, "
       "after this run's time: is the clock right?\n"},
      {"one modified an hour and a half after it",
       {"SALES"},
       "",
       Utc(1995, 1, 31, 13, 30),
       "1995-01-31 12:00:00",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (!c.history.empty()) dir.Write("Kepstamp.log", c.history);
    File(dir, "SALES.001", "ledger\n", c.modified);
    RunResult result = RunKepstamp(dir, c.args, At(c.when));
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(dir.Exists("Kepstamp.log"));
  }
}

// /P tells a monitoring script, by its exit code, that the last period end
// has no line: the job did not run, or failed, that day.
TEST_F(CatchUpCompletion, ThePreviewWarnsOfAPeriodEndWithNoLine) {
  const std::string warning =
      "Warnings:\n  the period end of 01/31/95 has no line in the log\n";
  dir_.Write("Kepstamp.log",
             LogLine("SALES", "SALE1294", "12/31/94 at 11:58 PM"));
  File(dir_, "SALES.001", "ledger\n", Utc(1994, 12, 20));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"SALES", "/P"},
        std::vector<std::string>{"SALES", "/P", "/C"}}) {
    RunResult preview = RunKepstamp(dir_, args, At("1995-02-01 09:15:00"));
    EXPECT_EQ(preview.exit_code, 1) << args.size();
    EXPECT_TRUE(EndsWith(preview.out, warning)) << preview.out;
  }
  EXPECT_EQ(
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00")).exit_code,
      0);
  RunResult caught_up =
      RunKepstamp(dir_, {"SALES", "/P"}, At("1995-02-01 09:20:00"));
  EXPECT_EQ(caught_up.exit_code, 0) << caught_up.out;
  EXPECT_FALSE(Holds(caught_up.out, "Warnings:"));

  // A set never run has no such line to miss; nor does a weekly repeat
  // that today's copies take the name of.
  TempDir never;
  File(never, "SALES.001", "ledger\n", Utc(1994, 12, 20));
  EXPECT_EQ(
      RunKepstamp(never, {"SALES", "/P"}, At("1995-02-01 09:15:00")).exit_code,
      0);
  TempDir weekly;
  weekly.Write("Kepstamp.log",
               LogLine("SALES", "SAL1226w", "03/21/26 at 11:55 PM"));
  File(weekly, "SALES.001", "ledger\n", Utc(2026, 3, 20));
  RunResult saturday =
      RunKepstamp(weekly, {"SALES", "/W", "/P"}, At("2026-04-04 09:00:00"));
  EXPECT_EQ(saturday.exit_code, 0) << saturday.out;
}

}  // namespace
}  // namespace kepstamp::e2e
