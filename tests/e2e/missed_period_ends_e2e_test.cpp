// The catch-up of every missed period end (/C) since the set's last line in
// the log, run by the real binary with members whose times the tests set.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// The size test must come first: the subtraction is unsigned, so a text shorter than the ending
// would wrap to a huge position and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Fixture for runs in dir_. Members get set times because a past period end takes only members not
// changed after it, and log lines are built byte for byte so that whole logs can be compared.
class MissedPeriodEnds : public RunTest {
 protected:
  // The time is set after the write, since writing would make the member as new as the test run.
  // The content names the member, so a copy shows which one it came from.
  void Member(const std::string& name, std::time_t modified) {
    dir_.Write(name, "content of " + name + "\n");
    dir_.SetModified(name, modified);
  }
  // The time given is that of the run that wrote the line, not the period end: a catch-up for
  // November made on 1 February carries 02/01/95.
  std::string Line(const std::string& base, const std::string& when) {
    return "SALES was Copied to " + base + " on " + when + "\r\n";
  }
};

// The log ends with October and the run is on 1 February, so the ends of November, December and
// January are due. SALES.002, changed on 15 December, is too new for 30 November and joins from
// December on.
TEST_F(MissedPeriodEnds, EveryMonthEndSinceTheLastLineOldestFirst) {
  Member("SALES.001", Utc(1994, 10, 20));
  Member("SALES.002", Utc(1994, 12, 15));  // changed in mid-December
  const std::string history = Line("SALE1094", "10/31/94 at 11:58 PM");
  dir_.Write("Kepstamp.log", history);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  for (const char* base : {"SALE1194", "SALE1294", "SALE0195"})
    EXPECT_EQ(dir_.Read(std::string(base) + ".001"), "content of SALES.001\n")
        << base;
  EXPECT_FALSE(dir_.Exists("SALE1194.002"));
  EXPECT_EQ(dir_.Read("SALE1294.002"), "content of SALES.002\n");
  EXPECT_EQ(dir_.Read("SALE0195.002"), "content of SALES.002\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            history + Line("SALE1194", "02/01/95 at 9:15 AM") +
                Line("SALE1294", "02/01/95 at 9:15 AM") +
                Line("SALE0195", "02/01/95 at 9:15 AM"));

  // The next day's run finds every missed end caught up: nothing more.
  const Snapshot before = TakeSnapshot(dir_);
  RunResult again =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-02 09:15:00"));
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

// The member dates from October and would qualify for earlier ends too, so the single SALE0195
// copy shows that catch-up needs a line of the set itself to start from. Another set's line counts
// no more than having no log.
TEST_F(MissedPeriodEnds, WithoutALineForTheSetOnlyTheLastPeriodEnd) {
  const std::string other =
      "STOCK was Copied to STOC1094 on 10/31/94 at 11:58 PM\r\n";
  for (const std::string& log : {std::string(), other}) {
    // A directory for each case keeps the first case's copies and log line from deciding the
    // second.
    TempDir dir;
    dir.Write("SALES.001", "content of SALES.001\n");
    dir.SetModified("SALES.001", Utc(1994, 10, 20));
    if (!log.empty()) dir.Write("Kepstamp.log", log);
    RunResult result =
        RunKepstamp(dir, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                        "SALE0195.001", "SALES.001"}));
    EXPECT_EQ(dir.Read("Kepstamp.log"),
              log + Line("SALE0195", "02/01/95 at 9:15 AM"));
  }
}

TEST_F(MissedPeriodEnds, ADailySetOffForTwoWeeks) {
  dir_.Write("DAY.001", "ledger\n");
  // Noon on 19 December is before every end caught up, so one unchanged member yields a copy for
  // each day.
  dir_.SetModified("DAY.001", Utc(1994, 12, 19, 12));
  dir_.Write("Kepstamp.log",
             "DAY was Copied to DY121994 on 12/19/94 at 11:55 PM\r\n");
  RunResult result =
      RunKepstamp(dir_, {"DAY", "/D", "/C"}, At("1995-01-05 23:55:00"));
  EXPECT_EQ(result.exit_code, 0);
  // 20 December to 4 January caught up, then today's own copy.
  std::string log = "DAY was Copied to DY121994 on 12/19/94 at 11:55 PM\r\n";
  // Twelve days of December and five of January make 17 copies, the last being the run's own day.
  // All 17 lines carry the same time, that of the run.
  for (int day = 20; day <= 31; ++day) {
    const std::string base = "DY12" + std::to_string(day) + "94";
    EXPECT_EQ(dir_.Read(base + ".001"), "ledger\n") << base;
    log += "DAY was Copied to " + base + " on 01/05/95 at 11:55 PM\r\n";
  }
  for (int day = 1; day <= 5; ++day) {
    // The zero in the prefix pads the day, which works only while the day has one digit.
    const std::string base = "DY010" + std::to_string(day) + "95";
    EXPECT_EQ(dir_.Read(base + ".001"), "ledger\n") << base;
    log += "DAY was Copied to " + base + " on 01/05/95 at 11:55 PM\r\n";
  }
  // The 19th has a line but no copy on disk, and none is made: the log decides what was missed,
  // not the files present.
  EXPECT_FALSE(dir_.Exists("DY121994.001"));
  EXPECT_EQ(dir_.Read("Kepstamp.log"), log);
}

TEST_F(MissedPeriodEnds, ALastLineBeyondTheReadLimitIsNotSeen) {
  // This line sits at the very start, so the filler pushes it more than a mebibyte from the end of
  // the log.
  Member("SALES.001", Utc(1994, 10, 20));
  // The set's line, then more than a mebibyte of other sets' lines.
  std::string log = Line("SALE1094", "10/31/94 at 11:58 PM");
  const std::string other =
      "STOCK was Copied to STOC1094 on 10/31/94 at 11:58 PM\r\n";
  while (log.size() < (std::size_t{1} << 20) + 4096) log += other;
  dir_.Write("Kepstamp.log", log);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(dir_.Exists("SALE0195.001"));
  // With the old line out of reach, the set is treated as having none: only the last period end is
  // copied, and the run still succeeds.
  EXPECT_FALSE(dir_.Exists("SALE1194.001"));
  EXPECT_FALSE(dir_.Exists("SALE1294.001"));
}

// Year 00 has to count as later than 99: from 11/99 the ends due are 12/99 and 01/00.
TEST_F(MissedPeriodEnds, TwoDigitYearsAcross1999And2000) {
  Member("SALES.001", Utc(1999, 11, 10));
  dir_.Write("Kepstamp.log", Line("SALE1199", "11/30/99 at 11:58 PM"));
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("2000-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(dir_.Exists("SALE1299.001"));
  EXPECT_TRUE(dir_.Exists("SALE0100.001"));
  EXPECT_FALSE(dir_.Exists("SALE1199.001"));
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            Line("SALE1199", "11/30/99 at 11:58 PM") +
                Line("SALE1299", "02/01/00 at 9:15 AM") +
                Line("SALE0100", "02/01/00 at 9:15 AM"));
}

TEST_F(MissedPeriodEnds, ALogFromDosWithItsEndOfFileMark) {
  // Old enough for 30 November as well, so the absence of SALE1194.001 below shows that the line
  // before the mark was read.
  Member("SALES.001", Utc(1994, 11, 20));
  const std::string dos =
      "SALES was Copied to SALE1194 on 11/30/94 at 11:58 "
      "PM\r\n\x1a";
  dir_.Write("KEPSTAMP.LOG", dos);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(dir_.Exists("SALE1294.001"));
  EXPECT_TRUE(dir_.Exists("SALE0195.001"));
  EXPECT_FALSE(dir_.Exists("SALE1194.001"));
  // The first new line goes over the mark.
  EXPECT_EQ(dir_.Read("KEPSTAMP.LOG"),
            dos.substr(0, dos.size() - 1) +
                Line("SALE1294", "02/01/95 at 9:15 AM") +
                Line("SALE0195", "02/01/95 at 9:15 AM"));
}

TEST_F(MissedPeriodEnds, APreviewShowsEachMissedPeriodEnd) {
  Member("SALES.001", Utc(1994, 10, 20));
  Member("SALES.002", Utc(1994, 12, 15));
  dir_.Write("Kepstamp.log", Line("SALE1094", "10/31/94 at 11:58 PM"));
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/P", "/C"}, At("1995-02-01 09:15:00"));
  // The last of them has no line: a warning, which a monitoring script
  // reads in the exit code.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(EndsWith(result.out,
                       "Warnings:\n"
                       "  the period end of 01/31/95 has no line in the log\n"))
      << result.out;
  EXPECT_EQ(TakeSnapshot(dir_), before);
  const std::string november = "Catch-up for 11/30/94, as SALE1194:\n";
  const std::string december = "Catch-up for 12/31/94, as SALE1294:\n";
  const std::string january = "Catch-up for 01/31/95, as SALE0195:\n";
  const std::size_t at_november = result.out.find(november);
  const std::size_t at_december = result.out.find(december);
  const std::size_t at_january = result.out.find(january);
  // These stop the test on a missing heading, because substr below would throw if given npos as
  // its start.
  ASSERT_NE(at_november, std::string::npos) << result.out;
  ASSERT_NE(at_december, std::string::npos) << result.out;
  ASSERT_NE(at_january, std::string::npos) << result.out;
  EXPECT_LT(at_november, at_december);
  EXPECT_LT(at_december, at_january);
  // Cut from one heading to the next, so that what is found belongs to November: SALES.002,
  // changed on 12/15/94, is refused there but listed under January.
  const std::string november_part =
      result.out.substr(at_november, at_december - at_november);
  EXPECT_NE(november_part.find("  SALES.001 -> SALE1194.001: to be made\n"),
            std::string::npos);
  EXPECT_NE(november_part.find("  SALES.002 -> SALE1194.002: not made, "
                               "changed after 11/30/94\n"),
            std::string::npos);
  EXPECT_NE(
      result.out.find("  SALES.002 -> SALE0195.002: to be made\n", at_january),
      std::string::npos);
}

}  // namespace
}  // namespace kepstamp::e2e
