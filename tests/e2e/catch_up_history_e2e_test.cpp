// The catch-up's history as the real binary reads it: each line of the set
// records the period end of its copy name, a failed catch-up is taken up by
// the next run, lines written on a wrong clock record nothing, logs from
// DOS, a log held by another program, the marker once after the last line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

std::string Report(const std::string& text, const std::string& point) {
  return "\n" + text + " in module KEPSTAMP at address " + point + "\n";
}

void Member(const TempDir& dir, const std::string& name,
            const std::string& content, std::time_t modified) {
  dir.Write(name, content);
  dir.SetModified(name, modified);
}

// Each copy there with the content given, or none when it is empty.
void ExpectCopies(
    const TempDir& dir,
    const std::vector<std::pair<std::string, std::string>>& copies) {
  for (const auto& [name, content] : copies) {
    if (content.empty()) {
      EXPECT_FALSE(dir.Exists(name)) << name;
    } else {
      EXPECT_EQ(dir.Read(name), content) << name;
    }
  }
}

class CatchUpHistory : public RunTest {};

// A catch-up that fails in one period end (a disk that fails under one name)
// records nothing after that period; the next run, with the fault gone,
// makes every period end the first did not, its own day included, each
// from the member as it is.
TEST_F(CatchUpHistory, AFailedCatchUpIsTakenUpByTheNextRun) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string history;
    // The members: name, content, last modified.
    std::vector<std::tuple<std::string, std::string, std::time_t>> members;
    std::string failing_copy;
    std::string first_run, second_run;
    std::string first_log;  // what the first run adds to the log
    std::vector<std::pair<std::string, std::string>> after_first;
    std::string second_log;  // what the second run adds after that
    std::vector<std::pair<std::string, std::string>> after_second;
  };
  const Case cases[] = {
      {"monthly, on a day without copies",
       {"SALES", "/C"},
       LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM"),
       {{"SALES.001", "ledger 1\n", Utc(1994, 10, 20)},
        {"SALES.002", "ledger 2\n", Utc(1994, 12, 15)}},
       "SALE1294.001",
       "1995-02-01 09:15:00",
       "1995-02-02 09:15:00",
       LogLine("SALES", "SALE1194", "02/01/95 at 9:15 AM"),
       {{"SALE1194.001", "ledger 1\n"},
        {"SALE1194.002", ""},
        {"SALE1294.001", ""},
        {"SALE1294.002", "ledger 2\n"},
        {"SALE0195.001", ""}},
       LogLine("SALES", "SALE1294", "02/02/95 at 9:15 AM") +
           LogLine("SALES", "SALE0195", "02/02/95 at 9:15 AM"),
       {{"SALE1294.001", "ledger 1\n"},
        {"SALE1294.002", "ledger 2\n"},
        {"SALE0195.001", "ledger 1\n"},
        {"SALE0195.002", "ledger 2\n"}}},
      {"daily, on a copying day",
       {"DAY", "/D", "/C"},
       LogLine("DAY", "DY012095", "01/20/95 at 11:55 PM"),
       {{"DAY.001", "day 1\n", Utc(1995, 1, 19, 12)},
        {"DAY.002", "day 2\n", Utc(1995, 1, 23, 12)}},
       "DY012195.001",
       "1995-01-25 23:55:00",
       "1995-01-26 23:55:00",
       "",
       {{"DY012195.001", ""},
        {"DY012295.001", ""},
        {"DY012595.001", "day 1\n"},
        {"DY012595.002", "day 2\n"}},
       LogLine("DAY", "DY012195", "01/26/95 at 11:55 PM") +
           LogLine("DAY", "DY012295", "01/26/95 at 11:55 PM") +
           LogLine("DAY", "DY012395", "01/26/95 at 11:55 PM") +
           LogLine("DAY", "DY012495", "01/26/95 at 11:55 PM") +
           LogLine("DAY", "DY012595", "01/26/95 at 11:55 PM") +
           LogLine("DAY", "DY012695", "01/26/95 at 11:55 PM"),
       {{"DY012195.001", "day 1\n"},
        {"DY012195.002", ""},
        {"DY012295.002", ""},
        {"DY012395.001", "day 1\n"},
        {"DY012395.002", "day 2\n"},
        {"DY012495.002", "day 2\n"},
        {"DY012595.002", "day 2\n"},
        {"DY012695.001", "day 1\n"},
        {"DY012695.002", "day 2\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("Kepstamp.log", c.history);
    for (const auto& [name, content, modified] : c.members)
      Member(dir, name, content, modified);

    RunOptions faulty = At(c.first_run);
    faulty.preload = {KEPSTAMP_REFUSE_SHIM};
    faulty.extra_environment = {"KEPSTAMP_TEST_REFUSE=" + c.failing_copy,
                                "KEPSTAMP_TEST_REFUSE_ERRNO=5"};
    RunResult first = RunKepstamp(dir, c.args, faulty);
    EXPECT_EQ(first.exit_code, 255);
    EXPECT_EQ(first.out, "Cannot copy " + std::get<0>(c.members[0]) + " to " +
                             c.failing_copy + ": Input/output error\n" +
                             Report("Device I/O error", "0003:0020"));
    EXPECT_EQ(dir.Read("Kepstamp.log"), c.history + c.first_log);
    EXPECT_FALSE(dir.Exists("Kepstamp.run"));
    ExpectCopies(dir, c.after_first);

    RunResult second = RunKepstamp(dir, c.args, At(c.second_run));
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(dir.Read("Kepstamp.log"), c.history + c.first_log + c.second_log);
    EXPECT_EQ(dir.Read("Kepstamp.run"), "");
    ExpectCopies(dir, c.after_second);
  }
}

// A marker that cannot be made never stops the catch-up halfway: every
// period end is copied and recorded, and the run fails at the marker's own
// point; the next run finds nothing missed.
TEST_F(CatchUpHistory, AMarkerThatCannotBeMadeFailsAfterEveryLine) {
  enum Broken { kDirectory, kHardLink };
  for (Broken broken : {kDirectory, kHardLink}) {
    SCOPED_TRACE(broken == kDirectory ? "a directory" : "a hard link");
    TempDir dir;
    TempDir elsewhere;
    const std::string history =
        LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM");
    dir.Write("Kepstamp.log", history);
    dir.Write("SALES.001", "ledger\n");
    dir.SetModified("SALES.001", Utc(1994, 10, 20));
    if (broken == kDirectory) {
      ASSERT_EQ(::mkdir(dir.PathOf("Kepstamp.run").c_str(), 0755), 0);
    } else {
      elsewhere.Write("precious", "not a marker\n");
      ASSERT_EQ(::link(elsewhere.PathOf("precious").c_str(),
                       dir.PathOf("Kepstamp.run").c_str()),
                0);
    }
    RunResult result =
        RunKepstamp(dir, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, Report("Path/File access error", "0005:0010"));
    for (const char* base : {"SALE1194", "SALE1294", "SALE0195"})
      EXPECT_EQ(dir.Read(std::string(base) + ".001"), "ledger\n") << base;
    const std::string log =
        history + LogLine("SALES", "SALE1194", "02/01/95 at 9:15 AM") +
        LogLine("SALES", "SALE1294", "02/01/95 at 9:15 AM") +
        LogLine("SALES", "SALE0195", "02/01/95 at 9:15 AM");
    EXPECT_EQ(dir.Read("Kepstamp.log"), log);
    if (broken == kHardLink) {
      EXPECT_EQ(elsewhere.Read("precious"), "not a marker\n");
    }

    const Snapshot before = TakeSnapshot(dir);
    RunResult next =
        RunKepstamp(dir, {"SALES", "/C"}, At("1995-02-02 09:15:00"));
    EXPECT_EQ(next.exit_code, 0) << next.out;
    EXPECT_EQ(TakeSnapshot(dir), before);
  }
}

// A line written while the clock was ahead, or after it lost its time and
// read 1980, records nothing: the catch-up goes by the lines before it, and
// says so once, while that line is the set's newest.
TEST_F(CatchUpHistory, ALineAfterTodayOrLongAgoRecordsNothing) {
  struct Case {
    const char* what;
    std::string wrong;
    std::string warning;
  };
  const Case cases[] = {
      {"a clock a month ahead",
       LogLine("SALES", "SS033195", "03/31/95 at 11:55 PM"),
       "kepstamp: warning: the newest line of the set \"SALES\" in the log, "
       "of 03/31/95, is dated after today (was the clock ahead when it was "
       "written?): it records no copy, and the catch-up goes by the lines "
       "before it\n"},
      {"a clock that read 1980",
       LogLine("SALES", "SS010180", "01/01/80 at 12:05 AM"),
       "kepstamp: warning: the newest line of the set \"SALES\" in the log, "
       "of 01/01/80, is more than 366 days old (was the clock wrong when it "
       "was written?): it records no copy, and the catch-up goes by the "
       "lines before it\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string history =
        LogLine("SALES", "SS022695", "02/26/95 at 11:55 PM") + c.wrong;
    dir.Write("Kepstamp.log", history);
    dir.Write("SALES.001", "ledger\n");
    dir.SetModified("SALES.001", Utc(1995, 2, 20));
    RunResult result =
        RunKepstamp(dir, {"SALES", "/D", "/C"}, At("1995-03-02 23:55:00"));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, c.warning);
    std::string log = history;
    for (const char* base : {"SS022795", "SS022895", "SS030195", "SS030295"}) {
      EXPECT_EQ(dir.Read(std::string(base) + ".001"), "ledger\n") << base;
      log += LogLine("SALES", base, "03/02/95 at 11:55 PM");
    }
    EXPECT_EQ(dir.Read("Kepstamp.log"), log);
    // Said once: the next run's newest line is the last one's own.
    RunResult next =
        RunKepstamp(dir, {"SALES", "/D", "/C"}, At("1995-03-03 23:55:00"));
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_EQ(next.err, "");
    EXPECT_FALSE(dir.Exists("SS033195.001"));
  }

  // The 1980 line alone records nothing: the last period end only, not a
  // year of days before the set existed.
  dir_.Write("Kepstamp.log", cases[1].wrong);
  dir_.Write("SALES.001", "ledger\n");
  dir_.SetModified("SALES.001", Utc(1995, 2, 20));
  RunResult alone =
      RunKepstamp(dir_, {"SALES", "/D", "/C"}, At("1995-03-02 23:55:00"));
  EXPECT_EQ(alone.exit_code, 0);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "SALES.001",
                             "SS030195.001", "SS030295.001"}));
}

// A log carried over from DOS: its set names in code page 437, a Ctrl-Z
// at its end and old text after it; a log saved by Notepad as "UTF-8 with
// BOM".
TEST_F(CatchUpHistory, LogsFromDosAndWithAByteOrderMarkGiveTheirHistory) {
  struct Case {
    const char* what;
    std::string set;     // as typed, in UTF-8
    std::string member;  // in UTF-8
    std::string log;
    std::string kept;  // the log's bytes that the new lines follow
    std::string base;  // the set's part of its copy names
  };
  const Case cases[] = {
      {"code page 437 and Ctrl-Z", "K\xc3\x84SE", "K\xc3\x84SE.001",
       LogLine("K\x8eSE", "K\x8eSE1094", "10/31/94 at 11:58 PM") + "\x1a",
       LogLine("K\x8eSE", "K\x8eSE1094", "10/31/94 at 11:58 PM"),
       "K\xc3\x84SE"},
      // What a Ctrl-Z near the end leaves after it is no line: the next
      // line goes over it.
      {"a line left after the Ctrl-Z", "SALES", "SALES.001",
       LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM") + "\x1a" +
           "SALES was Copied to SALE0195 on 01/31/95\r\n",
       LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM"), "SALE"},
      {"a byte-order mark", "SALES", "SALES.001",
       "\xef\xbb\xbf" + LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM"),
       "\xef\xbb\xbf" + LogLine("SALES", "SALE1094", "10/31/94 at 11:58 PM"),
       "SALE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("KEPSTAMP.LOG", c.log);
    dir.Write(c.member, "ledger\n");
    dir.SetModified(c.member, Utc(1994, 10, 20));
    RunResult result =
        RunKepstamp(dir, {c.set, "/C"}, At("1995-02-01 09:15:00"));
    EXPECT_EQ(result.exit_code, 0) << result.out;
    std::string log = c.kept;
    for (const char* month : {"1194", "1294", "0195"}) {
      EXPECT_EQ(dir.Read(c.base + month + ".001"), "ledger\n") << month;
      log += LogLine(c.set, c.base + month, "02/01/95 at 9:15 AM");
    }
    // The first new line goes over the mark.
    EXPECT_EQ(dir.Read("KEPSTAMP.LOG"), log);
  }
}

// A log that another run holds locked (it writes its line) is waited for;
// one held beyond the wait fails the catch-up with its reason, never reads
// as no history: today's copies are made, nothing is recorded, and the next
// run makes what this one could not.
TEST_F(CatchUpHistory, AHeldLogIsWaitedForAndNeverReadAsNoHistory) {
  const std::string history =
      LogLine("SALES", "SALE1294", "12/31/94 at 11:58 PM");
  auto hold = [](const TempDir& dir) {
    const int held = ::open(dir.PathOf("Kepstamp.log").c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // every byte, as a run writing its line locks it
    EXPECT_EQ(::fcntl(held, F_SETLK, &lock), 0);
    return held;
  };
  auto set_up = [&history](const TempDir& dir) {
    dir.Write("Kepstamp.log", history);
    Member(dir, "SALES.001", "ledger\n", Utc(1995, 1, 20));
  };

  // Held for two seconds: the run waits, then reads and catches up.
  {
    TempDir dir;
    set_up(dir);
    const int held = hold(dir);
    StartedRun run(dir, {"SALES", "/C"}, At("1995-02-28 23:58:00"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ::close(held);
    RunResult result = run.Finish();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(dir.Read("Kepstamp.log"),
              history + LogLine("SALES", "SALE0195", "02/28/95 at 11:58 PM") +
                  LogLine("SALES", "SALE0295", "02/28/95 at 11:58 PM"));
  }

  // Held through the run's wait.
  set_up(dir_);
  const int held = hold(dir_);
  RunOptions options = At("1995-02-28 23:58:00");
  options.timeout_seconds = 60;
  RunResult result = RunKepstamp(dir_, {"SALES", "/C"}, options);
  ::close(held);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, Report("Permission denied", "0004:0040"));
  EXPECT_NE(result.err.find("kepstamp: cannot read Kepstamp.log in "),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(" for the catch-up: "), std::string::npos)
      << result.err;
  EXPECT_FALSE(dir_.Exists("SALE0195.001"));
  EXPECT_EQ(dir_.Read("SALE0295.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), history);
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));

  RunResult next =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-03-01 00:30:00"));
  EXPECT_EQ(next.exit_code, 0) << next.out;
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            history + LogLine("SALES", "SALE0195", "03/01/95 at 12:30 AM") +
                LogLine("SALES", "SALE0295", "03/01/95 at 12:30 AM"));
}

}  // namespace
}  // namespace kepstamp::e2e
