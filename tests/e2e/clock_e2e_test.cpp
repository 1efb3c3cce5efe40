// The clock: its supported range, and days that close no period.
#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Runs the real binary under a set clock and checks which days close a period, how the date enters
// the copy's name and the log line, and which years are refused. Each test starts from the one
// member SALES.001, then reads the copy and Kepstamp.log, or compares snapshots to show that
// nothing was written.
class Clock : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    dir_.Write("SALES.001", "ledger\n");
  }
};

TEST_F(Clock, DaysThatCloseNoPeriodWriteNothing) {
  struct Case {
    std::string when;
    std::vector<std::string> args;
  };
  // SALES without an option is judged by the month, as with /M. 28 February 1996 closes none,
  // since that leap year's month ends on the 29th.
  const Case cases[] = {
      {"1995-01-30 23:58:00", {"SALES"}},
      {"1996-02-28 12:00:00", {"SALES", "/M"}},
      {"1995-01-27 12:00:00", {"SALES", "/W"}},  // a Friday
      {"1995-01-29 12:00:00", {"SALES", "/W"}},  // a Sunday
  };
  const Snapshot before = TakeSnapshot(dir_);
  for (const Case& c : cases) {
    RunResult result = RunKepstamp(dir_, c.args, At(c.when));
    EXPECT_EQ(result.exit_code, 0) << c.when;
    EXPECT_EQ(result.out, "") << c.when;
    EXPECT_EQ(TakeSnapshot(dir_), before) << c.when;
  }
}

TEST_F(Clock, OutsideTheSupportedRangeFailsBeforeAnythingIsWritten) {
  const Snapshot before = TakeSnapshot(dir_);
  // The first moment after 2078 and the last minute before 1753. With /D the day would close a
  // period, so only the range can stop these runs.
  for (std::string when : {"2079-01-01 00:00:00", "1752-12-31 23:59:00"}) {
    RunResult result = RunKepstamp(dir_, {"SALES", "/D"}, At(when));
    EXPECT_EQ(result.exit_code, 255) << when;
    EXPECT_EQ(result.out,
              "\nIllegal function call in module KEPSTAMP at address "
              "0001:0010\n")
        << when;
    EXPECT_EQ(TakeSnapshot(dir_), before) << when;
  }
}

// Both runs share one directory, so the log holds two lines in the order of the runs, not of their
// dates. Names and lines keep two digits of the year: 2078 gives 78, 1753 gives 53.
TEST_F(Clock, TheEdgesOfTheRangeWork) {
  RunResult last = RunKepstamp(dir_, {"SALES"}, At("2078-12-31 23:59:00"));
  EXPECT_EQ(last.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE1278.001"), "ledger\n");
  RunResult first =
      RunKepstamp(dir_, {"SALES", "/D"}, At("1753-01-01 00:00:00"));
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(dir_.Read("SS010153.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE1278 on 12/31/78 at 11:59 PM\r\n"
            "SALES was Copied to SS010153 on 01/01/53 at 12:00 AM\r\n");
}

TEST_F(Clock, WeeklyOnSaturdayUsesTheWeekNumber) {
  // Saturday 10 June 1995: 22.93 weeks by the approximation.
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/W"}, At("1995-06-10 09:30:00"));
  EXPECT_EQ(result.exit_code, 0);
  // 22.93 becomes week 23, followed by the year 95 and a w.
  EXPECT_EQ(dir_.Read("SAL2395w.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SAL2395w on 06/10/95 at 9:30 AM\r\n");
}

TEST_F(Clock, TimeZoneIsHonoured) {
  // libfaketime reads its time as local: 19:30 on 31 January five hours
  // west of UTC is already 1 February in UTC, which closes no month.
  RunOptions options;
  options.fake_time = "1995-01-31 19:30:00";
  options.extra_environment = {"TZ=EST5"};
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0195 on 01/31/95 at 7:30 PM\r\n");
}

}  // namespace
}  // namespace kepstamp::e2e
