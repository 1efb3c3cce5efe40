// The preview (/P) and the catch-up of a missed period end (/C), run by the
// real binary with members whose modification times the tests set.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Seconds since the epoch of a UTC time (the tests run with TZ=UTC).
std::time_t Utc(int year, int month, int day, int hour = 0, int minute = 0,
                int second = 0) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return ::timegm(&when);
}

class CatchUp : public RunTest {
 protected:
  void Member(const std::string& name, std::time_t modified) {
    dir_.Write(name, "content of " + name + "\n");
    dir_.SetModified(name, modified);
  }
};

TEST_F(CatchUp, MonthEndMissedIsCaughtUpFromUnchangedMembersOnly) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 1, 10));
  Member("SALES.USE", Utc(1995, 2, 1, 8));  // changed after 31 January
  Member("SALES.BAK", Utc(1995, 1, 5));
  dir_.Write("SALE0195.002", "an earlier copy\n");
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"].content, "content of SALES.001\n");
  EXPECT_EQ(after["SALE0195.001"].mtime_seconds, Utc(1995, 1, 20));
  EXPECT_EQ(after["SALE0195.002"].content, "an earlier copy\n");
  EXPECT_FALSE(dir_.Exists("SALE0195.USE"));
  EXPECT_FALSE(dir_.Exists("SALE0195.BAK"));
  EXPECT_FALSE(dir_.Exists("SALE0295.001"));  // 1 February closes nothing
  const std::string line =
      "SALES was Copied to SALE0195 on 02/01/95 at 9:15 AM\r\n";
  EXPECT_EQ(dir_.Read("Kepstamp.log"), line);
  EXPECT_EQ(dir_.Read("Kepstamp.run"), "");

  // A second run the same day finds the copies made: nothing more.
  const Snapshot before = TakeSnapshot(dir_);
  EXPECT_EQ(
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 10:00:00")).exit_code,
      0);
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(CatchUp, WeeklyAndDailySetsCatchUpTheirLastPeriodEnd) {
  // Wednesday 1 February 1995: the last Saturday was 28 January, week 4.
  Member("WEEK.001", Utc(1995, 1, 27));
  Member("WEEK.002", Utc(1995, 1, 29));
  EXPECT_EQ(RunKepstamp(dir_, {"WEEK", "/W", "/C"}, At("1995-02-01 09:15:00"))
                .exit_code,
            0);
  EXPECT_EQ(dir_.Read("WEE495w.001"), "content of WEEK.001\n");
  EXPECT_FALSE(dir_.Exists("WEE495w.002"));

  // Daily: yesterday, 31 January, up to its last second.
  Member("DAY.001", Utc(1995, 1, 31, 23, 59, 59));
  Member("DAY.002", Utc(1995, 2, 1, 0, 0, 0));
  EXPECT_EQ(RunKepstamp(dir_, {"DAY", "/D", "/C"}, At("1995-02-01 09:15:00"))
                .exit_code,
            0);
  EXPECT_EQ(dir_.Read("DY013195.001"), "content of DAY.001\n");
  EXPECT_FALSE(dir_.Exists("DY013195.002"));
  // ... and today's own copies, since every day closes a daily period.
  EXPECT_EQ(dir_.Read("DY020195.002"), "content of DAY.002\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "WEEK was Copied to WEE495w on 02/01/95 at 9:15 AM\r\n"
            "DAY was Copied to DY013195 on 02/01/95 at 9:15 AM\r\n"
            "DAY was Copied to DY020195 on 02/01/95 at 9:15 AM\r\n");
}

TEST_F(CatchUp, OnAPeriodEndBothTheMissedAndTodaysCopiesAreMade) {
  Member("SALES.001", Utc(1995, 1, 15));
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-28 23:58:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0195 on 02/28/95 at 11:58 PM\r\n"
            "SALES was Copied to SALE0295 on 02/28/95 at 11:58 PM\r\n");
}

TEST_F(CatchUp, AFailedCatchUpCopyIsReportedAfterTodaysCopiesAndLine) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.002", Utc(1995, 1, 20));
  // Only the catch-up copy of SALES.002 cannot be put in place.
  RunOptions options = At("1995-02-28 23:58:00");
  options.preload = {KEPSTAMP_REFUSE_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_REFUSE=SALE0195.002"};
  RunResult result = RunKepstamp(dir_, {"SALES", "/C"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"
            "\nPath/File access error in module KEPSTAMP at address "
            "0003:0020\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.001"), "content of SALES.001\n");
  EXPECT_EQ(dir_.Read("SALE0295.002"), "content of SALES.002\n");
  // Today's run is whole and recorded; the catch-up is not.
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0295 on 02/28/95 at 11:58 PM\r\n");
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{
                "Kepstamp.log", "Kepstamp.run", "SALE0195.001", "SALE0295.001",
                "SALE0295.002", "SALES.001", "SALES.002"}));
}

TEST_F(CatchUp, NothingToCatchUpWritesNothing) {
  Member("SALES.001", Utc(1995, 2, 1, 8));
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(CatchUp, PreviewWritesNothingAndSaysWhatARunWouldDo) {
  Member("SALES.001", Utc(1995, 1, 20));
  Member("SALES.USE", Utc(1995, 2, 1, 8));
  Member("SALES.BAK", Utc(1995, 1, 5));
  Member("SALES.002", Utc(1995, 1, 10));
  dir_.Write("SALE0195.002", "an earlier copy\n");
  ASSERT_EQ(::mkdir(dir_.PathOf("SALES.003").c_str(), 0755), 0);
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result =
      RunKepstamp(dir_, {"sales", "/p", "/c"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(TakeSnapshot(dir_), before);

  // The member lines come in directory order; compare them as a set.
  const std::string head =
      "File set: SALES, monthly\n"
      "Today: 02/01/95, closes no period; next copying day 02/28/95, copies "
      "as SALE0295\n"
      "Members:\n";
  ASSERT_EQ(result.out.compare(0, head.size(), head), 0) << result.out;
  const std::string member_lines[] = {
      "  SALES.001 -> SALE0295.001\n",
      "  SALES.USE -> SALE0295.USE\n",
      "  SALES.002 -> SALE0295.002\n",
      "  SALES.BAK: not copied, extension neither three digits nor USE or "
      "LOG\n",
      "  SALES.003: not copied, not a regular file\n",
  };
  for (const std::string& line : member_lines)
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  EXPECT_NE(result.out.find(
                "Log line: SALES was Copied to SALE0295 on 02/28/95 at 9:15 "
                "AM\nCatch-up for 01/31/95, as SALE0195:\n"),
            std::string::npos)
      << result.out;
  const std::string catch_up_lines[] = {
      "  SALES.001 -> SALE0195.001: to be made\n",
      "  SALES.USE -> SALE0195.USE: not made, changed after 01/31/95\n",
      "  SALES.002 -> SALE0195.002: not made, a copy of that name exists\n",
  };
  for (const std::string& line : catch_up_lines)
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  std::size_t lines = 0;
  for (char c : result.out) lines += c == '\n';
  EXPECT_EQ(lines, 3u + 5u + 2u + 3u);
}

TEST_F(CatchUp, PreviewOfACopyingDayAndOfNoPeriod) {
  Member("SALES.001", Utc(1995, 1, 20));
  const Snapshot before = TakeSnapshot(dir_);
  EXPECT_EQ(RunKepstamp(dir_, {"SALES", "/P"}, At("1995-01-31 23:58:00")).out,
            "File set: SALES, monthly\n"
            "Today: 01/31/95, closes the period: copies as SALE0195\n"
            "Members:\n"
            "  SALES.001 -> SALE0195.001\n"
            "Log line: SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\n");
  EXPECT_EQ(
      RunKepstamp(dir_, {"SALES", "/X", "/P", "/C"}, At("1995-01-31 23:58:00"))
          .out,
      "File set: SALES, no period\n"
      "Today: 01/31/95, closes no period; no day ever does\n"
      "Members:\n"
      "  SALES.001: not copied, no period\n"
      "Catch-up: none, no period\n");
  EXPECT_EQ(
      RunKepstamp(dir_, {"OTHER", "/D", "/P"}, At("1995-01-31 23:58:00")).out,
      "File set: OTHER, daily\n"
      "Today: 01/31/95, closes the period: copies as OR013195\n"
      "Members: none\n"
      "Log line: OTHER was Copied to OR013195 on 01/31/95 at 11:58 PM\n");
  // Failures are reported as on any run.
  RunResult bad = RunKepstamp(dir_, {"/P"}, At("1995-01-31 23:58:00"));
  EXPECT_EQ(bad.exit_code, 0);
  EXPECT_EQ(bad.out,
            "Please read the Docs, and Execute according to Syntax!\n");
  RunResult bad_name =
      RunKepstamp(dir_, {"A|B", "/P"}, At("1995-01-31 23:58:00"));
  EXPECT_EQ(bad_name.exit_code, 255);
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

// A day that the clock moves on is 23 hours long: the end of the missed
// day is local midnight, not UTC's, nor a fixed offset's.
TEST_F(CatchUp, TheMissedDayEndsAtLocalMidnightAcrossAClockChange) {
  // 2 April 1995: New York moved its clocks from EST (-5) to EDT (-4).
  Member("SALES.001", Utc(1995, 4, 3, 3, 30));  // 23:30 on 2 April, local
  Member("SALES.002", Utc(1995, 4, 3, 4, 30));  // 00:30 on 3 April, local
  RunOptions options = At("1995-04-03 09:00:00");
  options.extra_environment = {"TZ=America/New_York"};
  RunResult result = RunKepstamp(dir_, {"SALES", "/D", "/C"}, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SS040295.001"), "content of SALES.001\n");
  EXPECT_FALSE(dir_.Exists("SS040295.002"));
  EXPECT_EQ(dir_.Read("SS040395.002"), "content of SALES.002\n");
}

}  // namespace
}  // namespace kepstamp::e2e
