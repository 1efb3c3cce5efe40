// The date of a set's last copying run, as the log tells it.
#include "records/log_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/dates.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Date;
using testing::RecordCall;

std::string Ymd(const std::optional<DateTime>& date) {
  if (!date) return "none";
  return std::to_string(date->year) + "-" + std::to_string(date->month) + "-" +
         std::to_string(date->day);
}

// The history of the set's lines of one period.
std::optional<DateTime> LastRunOf(std::string_view tail, bool starts_the_log,
                                  const std::string& search_name, Period period,
                                  const DateTime& today) {
  return LastRunInLog(tail, starts_the_log, search_name,
                      TargetBaseForm(search_name, period), today);
}

TEST(LastRunInLog, TheNewestLineOfTheSet) {
  const std::string z(1, '\x1a');
  struct Case {
    std::string log;
    std::string ymd;
  };
  const Case cases[] = {
      {"", "none"},
      {"SALES was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\n",
       "1994-10-31"},
      // The newest line of this set, among those of others.
      {"SALES was Copied to SALE0994 on 09/30/94 at 11:58 PM\r\n"
       "SALES was Copied to SALE1094 on 11/01/94 at 9:15 AM\r\n"
       "STOCK was Copied to STOC1194 on 11/30/94 at 11:58 PM\r\n",
       "1994-11-1"},
      // The name case-blind, a name with a blank, a DOS end-of-file mark.
      {"sales was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\n" + z,
       "1994-10-31"},
      {"SALES X was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\n", "none"},
      {"SALESX was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\n", "none"},
      // A line written over a mark, and what the mark left after it.
      {"SALES was Copied to SALE0994 on 09/30/94 at 11:58 PM\r\n" + z +
           "SALES was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\nold",
       "1994-10-31"},
      // Lines ending in a plain line feed; a last line without an end.
      {"SALES was Copied to SALE1094 on 10/31/94 at 11:58 PM\n"
       "SALES was Copied to SALE1194 on 11/30/94 at 11:58 PM",
       "1994-11-30"},
      // Not a date: the line is not read as one. A day 00 and a date
      // without its second slash would each read as December.
      {"SALES was Copied to SALE1094 on 10/31/94 at 11:58 PM\r\n"
       "SALES was Copied to SALE1194 on 13/30/94 at 11:58 PM\r\n"
       "SALES was Copied to SALE1194 on 02/30/94 at 11:58 PM\r\n"
       "SALES was Copied to SALE1194 on 12/00/94 at 11:58 PM\r\n"
       "SALES was Copied to SALE1194 on 12/01-94 at 11:58 PM\r\n",
       "1994-10-31"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ymd(LastRunOf(c.log, true, "SALES", Period::kMonthly,
                            Date(1995, 2, 1))),
              c.ymd)
        << c.log;
}

TEST(LastRunInLog, OnlyTheLinesOfThePeriodAsked) {
  // One set copied daily, weekly and monthly, each by its own job.
  const std::string log =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n"
      "SALES was Copied to SAL5394w on 12/31/94 at 11:58 PM\r\n"
      "SALES was Copied to SAL195w on 01/07/95 at 11:58 PM\r\n"
      "SALES was Copied to SS013095 on 01/30/95 at 11:58 PM\r\n"
      "SALES was Copied to SALE01950 on 01/31/95 at 11:58 PM\r\n"
      "SALES was Copied to sale0195x on 01/31/95 at 11:58 PM\r\n";
  const DateTime today = Date(1995, 2, 1);
  EXPECT_EQ(Ymd(LastRunOf(log, true, "SALES", Period::kMonthly, today)),
            "1994-12-31");
  EXPECT_EQ(Ymd(LastRunOf(log, true, "SALES", Period::kWeekly, today)),
            "1995-1-7");
  EXPECT_EQ(Ymd(LastRunOf(log, true, "SALES", Period::kDaily, today)),
            "1995-1-30");
  EXPECT_EQ(Ymd(LastRunOf(log, true, "SAL", Period::kWeekly, today)), "none");
}

TEST(LastRunInLog, TwoDigitYearsAreTheLatestNotAfterToday) {
  const std::string line =
      "SALES was Copied to SALE1299 on 12/31/99 at 1:00 AM";
  EXPECT_EQ(
      Ymd(LastRunOf(line, true, "SALES", Period::kMonthly, Date(2000, 1, 15))),
      "1999-12-31");
  EXPECT_EQ(
      Ymd(LastRunOf(line, true, "SALES", Period::kMonthly, Date(1999, 12, 31))),
      "1999-12-31");
  // A line after today (the clock was ahead, or is set back) is after
  // today, not a century back.
  EXPECT_EQ(
      Ymd(LastRunOf(line, true, "SALES", Period::kMonthly, Date(1999, 12, 30))),
      "1999-12-31");
  EXPECT_EQ(
      Ymd(LastRunOf(line, true, "SALES", Period::kMonthly, Date(1950, 1, 1))),
      "1999-12-31");
  EXPECT_EQ(
      Ymd(LastRunOf(line, true, "SALES", Period::kMonthly, Date(1949, 12, 31))),
      "1899-12-31");
  const std::string y2k = "SALES was Copied to SALE0100 on 01/31/00 at 1:00 AM";
  EXPECT_EQ(
      Ymd(LastRunOf(y2k, true, "SALES", Period::kMonthly, Date(2000, 2, 1))),
      "2000-1-31");
}

TEST(LastRunInLog, TheFirstLineOfATailMayBeCut) {
  const std::string tail =
      "ES was Copied to ES1094 on 10/31/94 at 11:58 PM\r\n"
      "STOCK was Copied to STOC1194 on 11/30/94 at 11:58 PM\r\n";
  EXPECT_EQ(
      Ymd(LastRunOf(tail, false, "ES", Period::kMonthly, Date(1995, 2, 1))),
      "none");
  EXPECT_EQ(
      Ymd(LastRunOf(tail, true, "ES", Period::kMonthly, Date(1995, 2, 1))),
      "1994-10-31");
}

// The history is read through a handle that only reads, under a shared lock
// of the range a writer locks, and only its last window. A log that cannot
// be read is no history.
TEST(ReadLastRun, ReadsTheLogsEndUnderASharedLock) {
  testing::FakeSystem system;
  const std::string old_line =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  const std::string log =
      old_line + std::string(kLogHistoryWindow, 'x') + "\r\n" +
      "SALES was Copied to SALE1194 on 11/30/94 at 11:58 PM\r\n";
  system.record_contents["Kepstamp.log"] = log;
  RecordNames names;
  names.log_exists = true;
  EXPECT_EQ(Ymd(ReadLastRun(names, system, "SALES",
                            TargetBaseForm("SALES", Period::kMonthly),
                            Date(1995, 2, 1))),
            "1994-11-30");
  EXPECT_EQ(
      system.record_calls,
      (std::vector<std::string>{
          "history open", "history lock shared of every byte", "history size",
          "history read " + std::to_string(kLogHistoryWindow) + " at " +
              std::to_string(log.size() - kLogHistoryWindow),
          "history close"}));

  for (RecordCall fails : {RecordCall::kLock, RecordCall::kRead}) {
    testing::FakeSystem held;
    held.record_contents = system.record_contents;
    held.history_faults[fails] = {kPermissionDenied};
    EXPECT_EQ(Ymd(ReadLastRun(names, held, "SALES",
                              TargetBaseForm("SALES", Period::kMonthly),
                              Date(1995, 2, 1))),
              "none");
  }
}

}  // namespace
}  // namespace kepstamp
