// A set's history as the log tells it: the period end each of its lines
// records, its last copy, and lines that record nothing.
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

// Months and days are not padded with zeros, so the expected dates below read "1994-9-30", not
// "1994-09-30".
std::string Ymd(const DateTime& date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.day);
}

// Gathers what HistoryInLog needs from one name, period and day, so that the copy-name form and
// the period ends a line may record always agree. `starts_the_log` says whether the tail begins at
// the log's first byte; pass false for a tail that may begin in the middle of a line.
SetHistory HistoryOf(std::string_view tail, const std::string& search_name,
                     Period period, const DateTime& today,
                     bool starts_the_log = true) {
  return HistoryInLog(tail, starts_the_log, search_name,
                      TargetBaseForm(search_name, period),
                      RecordablePeriodEnds(search_name, period, today), today);
}

// The set's last copy, "none" when no line records one.
std::string LastCopyOf(std::string_view tail, const std::string& search_name,
                       Period period, const DateTime& today,
                       bool starts_the_log = true) {
  const SetHistory history =
      HistoryOf(tail, search_name, period, today, starts_the_log);
  // This is the period end the line records, not the day it was written; the two differ for a
  // caught-up period.
  return history.last_copy ? Ymd(history.last_copy->period_end) : "none";
}

// Builds a log line with its DOS line end. `when` goes in as it is, date and time together, so a
// test can pass a date or time that cannot be read.
std::string Line(const std::string& name, const std::string& base,
                 const std::string& when) {
  return name + " was Copied to " + base + " on " + when + "\r\n";
}

// The copy name gives the period and the line's own date settles the year: SALE1194 written on
// 02/01/95 records 30 November 1994. Written on 11/15/94 it records nothing, since that November
// had not ended and the one before would be SALE1193.
TEST(HistoryInLog, TheLatestPeriodEndThatALineOfTheSetRecords) {
  const std::string z(1, '\x1a');
  struct Case {
    const char* what;
    std::string log;
    std::string last_copy;
  };
  // The two cases with a mark inside the log turn on the last 128 bytes, which AddLogLine searches
  // for a mark too. A line here is 54 bytes long, so the mark followed by one line lies 55 bytes
  // from the end and cuts the log there. With 128 blanks added it lies 183 bytes back and is read
  // past.
  const Case cases[] = {
      {"no log", "", "none"},
      {"a normal run records its own day",
       Line("SALES", "SALE1094", "10/31/94 at 11:58 PM"), "1994-10-31"},
      {"a caught-up period's line records that period, not its own date",
       Line("SALES", "SALE1094", "10/31/94 at 11:58 PM") +
           Line("SALES", "SALE1194", "02/01/95 at 9:15 AM"),
       "1994-11-30"},
      // A failed catch-up: November recorded on 1 February, December not.
      {"not the newest line's date: the latest period end recorded",
       Line("SALES", "SALE1294", "01/02/95 at 9:00 AM") +
           Line("SALES", "SALE1194", "02/01/95 at 9:15 AM"),
       "1994-12-31"},
      {"a line of the set among those of others",
       Line("SALES", "SALE0994", "09/30/94 at 11:58 PM") +
           Line("STOCK", "STOC1194", "11/30/94 at 11:58 PM"),
       "1994-9-30"},
      {"the name and the copy name case-blind, a DOS end-of-file mark",
       Line("sales", "sale1094", "10/31/94 at 11:58 PM") + z, "1994-10-31"},
      {"a name with a blank is another set's",
       Line("SALES X", "SALE1094", "10/31/94 at 11:58 PM"), "none"},
      // The next line goes over that mark: what follows it is gone.
      {"text after a mark near the log's end is no line of it",
       Line("SALES", "SALE1094", "10/31/94 at 11:58 PM") + z +
           Line("SALES", "SALE0195", "01/31/95 at 11:58 PM"),
       "1994-10-31"},
      {"a mark farther back than the next line's place is read past",
       Line("SALES", "SALE0994", "09/30/94 at 11:58 PM") + z +
           Line("SALES", "SALE1094", "10/31/94 at 11:58 PM") +
           std::string(128, ' '),
       "1994-10-31"},
      {"lines ending in a line feed, a last line without an end",
       "SALES was Copied to SALE1094 on 10/31/94 at 11:58 PM\n"
       "SALES was Copied to SALE1194 on 11/30/94 at 11:58 PM",
       "1994-11-30"},
      {"no date: not read as a line",
       Line("SALES", "SALE1094", "10/31/94 at 11:58 PM") +
           Line("SALES", "SALE1194", "13/30/94 at 11:58 PM") +
           Line("SALES", "SALE1194", "02/30/94 at 11:58 PM") +
           // A day 00 and a date without its second slash would each read
           // as December.
           Line("SALES", "SALE1294", "12/00/94 at 11:58 PM") +
           Line("SALES", "SALE1294", "12/01-94 at 11:58 PM"),
       "1994-10-31"},
      {"a copy name no period end of the year before its date has",
       Line("SALES", "SALE1094", "10/31/94 at 11:58 PM") +
           Line("SALES", "SALE1194", "11/15/94 at 9:00 AM"),
       "1994-10-31"},
      {"a UTF-8 byte-order mark before the first line",
       "\xEF\xBB\xBF" + Line("SALES", "SALE1094", "10/31/94 at 11:58 PM"),
       "1994-10-31"},
  };
  // With 1 February 1995 as today, 31 January is a period end that a line may record. So the
  // SALE0195 line behind the mark would win if it were read, and the expected October shows that
  // it was not.
  for (const Case& c : cases)
    EXPECT_EQ(LastCopyOf(c.log, "SALES", Period::kMonthly, Date(1995, 2, 1)),
              c.last_copy)
        << c.what;
}

// A log carried over from DOS names its sets in code page 437.
TEST(HistoryInLog, ALineThatIsNotUtf8IsReadInCodePage437) {
  // Byte 8E is Ä in code page 437. The name asked for below is in UTF-8, where that letter takes
  // two bytes, so the line matches only once it has been converted.
  const std::string dos =
      Line("K\x8eSE", "K\x8eSE1094", "10/31/94 at 11:58 PM") + "\x1a";
  EXPECT_EQ(LastCopyOf(dos, "K\xc3\x84SE", Period::kMonthly, Date(1995, 2, 1)),
            "1994-10-31");
  // The lower-case ä has to match as well, so ignoring case must reach beyond the ASCII letters.
  EXPECT_EQ(LastCopyOf(dos, "k\xc3\xa4se", Period::kMonthly, Date(1995, 2, 1)),
            "1994-10-31");
  // The bytes as they are come first: a set named in Latin-1 keeps them.
  EXPECT_EQ(LastCopyOf(Line("K\xc4SE", "K\xc4SE1094", "10/31/94 at 11:58 PM"),
                       "K\xc4SE", Period::kMonthly, Date(1995, 2, 1)),
            "1994-10-31");
  // An accented letter is not taken for its plain one: KASE is another set.
  EXPECT_EQ(LastCopyOf(dos, "KASE", Period::kMonthly, Date(1995, 2, 1)),
            "none");
}

// All these lines name the same set, so only the form of the copy name tells the jobs apart. The
// last two have one character too many after SALE0195; taken as monthly copies they would record
// 31 January, later than the expected 31 December.
TEST(HistoryInLog, OnlyTheLinesOfThePeriodAsked) {
  // One set copied daily, weekly and monthly, each by its own job.
  const std::string log = Line("SALES", "SALE1294", "12/31/94 at 11:58 PM") +
                          Line("SALES", "SAL5294w", "12/31/94 at 11:58 PM") +
                          Line("SALES", "SAL195w", "01/07/95 at 11:58 PM") +
                          Line("SALES", "SS013095", "01/30/95 at 11:58 PM") +
                          Line("SALES", "SALE01950", "01/31/95 at 11:58 PM") +
                          Line("SALES", "sale0195x", "01/31/95 at 11:58 PM");
  const DateTime today = Date(1995, 2, 1);
  EXPECT_EQ(LastCopyOf(log, "SALES", Period::kMonthly, today), "1994-12-31");
  EXPECT_EQ(LastCopyOf(log, "SALES", Period::kWeekly, today), "1995-1-7");
  EXPECT_EQ(LastCopyOf(log, "SALES", Period::kDaily, today), "1995-1-30");
  // SAL is only the beginning of the name in these lines. The set's name has to match whole, even
  // where the copy names begin with it.
  EXPECT_EQ(LastCopyOf(log, "SAL", Period::kWeekly, today), "none");
}

// A line written while the clock was ahead, or read 1980, records nothing;
// the set's newest line says so once.
TEST(HistoryInLog, LinesAfterTodayOrLongAgoRecordNothing) {
  // Written two days before the 2 March 1995 used as today, so this line does record, and a bad
  // line beside it must not displace it.
  const std::string good = Line("SALES", "SS022895", "02/28/95 at 11:58 PM");
  struct Case {
    const char* what;
    std::string log;
    std::string last_copy;
    UnrecordedLine newest;
    std::string newest_date;
  };
  // The limit is counted from the line's own date, not from the period end. From 2 March 1995, 366
  // days back is 1 March 1994, so the last line still records 28 February, itself 367 days back.
  // The line of 02/27/94 is 368 days back and does not.
  const Case cases[] = {
      {"after today, the clock a month ahead",
       good + Line("SALES", "SS033195", "03/31/95 at 11:58 PM"), "1995-2-28",
       UnrecordedLine::kAfterToday, "03/31/95"},
      {"a clock that read 1980",
       good + Line("SALES", "SS010180", "01/01/80 at 12:05 AM"), "1995-2-28",
       UnrecordedLine::kLongAgo, "01/01/80"},
      {"such a line older than the newest is not warned of",
       Line("SALES", "SS010180", "01/01/80 at 12:05 AM") + good, "1995-2-28",
       UnrecordedLine::kNone, ""},
      {"the only line, more than 366 days back",
       Line("SALES", "SS022794", "02/27/94 at 11:58 PM"), "none",
       UnrecordedLine::kLongAgo, "02/27/94"},
      {"exactly 366 days back still records",
       Line("SALES", "SS022894", "03/01/94 at 11:58 PM"), "1994-2-28",
       UnrecordedLine::kNone, ""},
  };
  for (const Case& c : cases) {
    const SetHistory history =
        HistoryOf(c.log, "SALES", Period::kDaily, Date(1995, 3, 2));
    EXPECT_EQ(history.last_copy ? Ymd(history.last_copy->period_end) : "none",
              c.last_copy)
        << c.what;
    // The kind and the date go together: the date is kept as the log writes it, and is empty when
    // the newest line does record.
    EXPECT_EQ(history.newest_unrecorded, c.newest) << c.what;
    EXPECT_EQ(history.newest_date, c.newest_date) << c.what;
  }
}

// The log has only two digits for the year, so the same line is read against several todays. On 31
// December 1999 itself the line records, since a line dated today is not after today.
TEST(HistoryInLog, TwoDigitYearsAreTheLatestNotAfterToday) {
  const std::string line = Line("SALES", "SALE1299", "12/31/99 at 1:00 AM");
  EXPECT_EQ(LastCopyOf(line, "SALES", Period::kMonthly, Date(2000, 1, 15)),
            "1999-12-31");
  EXPECT_EQ(LastCopyOf(line, "SALES", Period::kMonthly, Date(1999, 12, 31)),
            "1999-12-31");
  // A line after today is after today, not a century back.
  const SetHistory ahead =
      HistoryOf(line, "SALES", Period::kMonthly, Date(1999, 12, 30));
  EXPECT_FALSE(ahead.last_copy);
  EXPECT_EQ(ahead.newest_unrecorded, UnrecordedLine::kAfterToday);
  // This day and the one below it lie on either side of the turn. From 1950, year 99 is 1999, 49
  // years ahead, and so after today; from 1949 that would be 50 years ahead, and it is read as
  // 1899.
  EXPECT_EQ(HistoryOf(line, "SALES", Period::kMonthly, Date(1950, 1, 1))
                .newest_unrecorded,
            UnrecordedLine::kAfterToday);
  EXPECT_EQ(HistoryOf(line, "SALES", Period::kMonthly, Date(1949, 12, 31))
                .newest_unrecorded,
            UnrecordedLine::kLongAgo);
  EXPECT_EQ(LastCopyOf(Line("SALES", "SALE0100", "01/31/00 at 1:00 AM"),
                       "SALES", Period::kMonthly, Date(2000, 2, 1)),
            "2000-1-31");
}

// The first two lines both record April, and the second, lower in the log, gives the time although
// its 8:30 AM is the earlier hour. The third is lower still but records March, so it changes
// neither the period end nor the time.
TEST(HistoryInLog, WhenTheNewestLineThatRecordsTheLastCopyWasWritten) {
  const SetHistory history =
      HistoryOf(Line("SALES", "SALE0495", "04/30/95 at 11:58 PM") +
                    Line("SALES", "SALE0495", "04/30/95 at 8:30 AM") +
                    Line("SALES", "SALE0395", "05/01/95 at 12:05 AM"),
                "SALES", Period::kMonthly, Date(1995, 5, 2));
  ASSERT_TRUE(history.last_copy);
  EXPECT_EQ(Ymd(history.last_copy->period_end), "1995-4-30");
  ASSERT_TRUE(history.last_copy->recorded_at);
  EXPECT_EQ(Ymd(*history.last_copy->recorded_at), "1995-4-30");
  EXPECT_EQ(history.last_copy->recorded_at->hour, 8);
  EXPECT_EQ(history.last_copy->recorded_at->minute, 30);
  // Twelve o'clock is the odd hour of the 12-hour clock: 12:05 AM is hour 0 and 12:59 PM is hour
  // 12. Index 6 of these strings is the A or P.
  for (const char* time : {"12:05 AM", "12:59 PM"}) {
    const SetHistory at =
        HistoryOf(Line("SALES", "SALE0495", std::string("04/30/95 at ") + time),
                  "SALES", Period::kMonthly, Date(1995, 5, 2));
    EXPECT_EQ(at.last_copy->recorded_at->hour, time[6] == 'A' ? 0 : 12);
  }
  // A time that cannot be read leaves it unknown; the line still records.
  const SetHistory untimed =
      HistoryOf(Line("SALES", "SALE0495", "04/30/95 at noon"), "SALES",
                Period::kMonthly, Date(1995, 5, 2));
  ASSERT_TRUE(untimed.last_copy);
  EXPECT_FALSE(untimed.last_copy->recorded_at);
}

// A set's own lines never count as sharing, or the SALES line alone would set the flag. Another
// set's line counts only when its copy name has the form of the period asked for, which STOC0195
// does not for a daily copy.
TEST(HistoryInLog, AnotherSetWhoseCopiesTakeTheSameNames) {
  const DateTime today = Date(1995, 2, 1);
  const std::string sales = Line("SALES", "SS013195", "01/31/95 at 11:58 PM");
  // SALES and STATS daily are both SS...; SALES monthly is not.
  EXPECT_TRUE(
      HistoryOf(sales + Line("STATS", "SS013195", "01/31/95 at 11:58 PM"),
                "SALES", Period::kDaily, today)
          .names_shared);
  EXPECT_FALSE(HistoryOf(sales +
                             Line("SALES", "SALE0195", "01/31/95 at 11:58 PM") +
                             Line("STOCK", "STOC0195", "01/31/95 at 11:58 PM"),
                         "SALES", Period::kDaily, today)
                   .names_shared);
}

// When the tail does not start the log, "ES" may be the end of a longer name, so that line is
// dropped however complete it looks. The same bytes read as a whole log do record October.
TEST(HistoryInLog, TheFirstLineOfATailMayBeCut) {
  const std::string tail =
      "ES was Copied to ES1094 on 10/31/94 at 11:58 PM\r\n"
      "STOCK was Copied to STOC1194 on 11/30/94 at 11:58 PM\r\n";
  EXPECT_EQ(LastCopyOf(tail, "ES", Period::kMonthly, Date(1995, 2, 1), false),
            "none");
  EXPECT_EQ(LastCopyOf(tail, "ES", Period::kMonthly, Date(1995, 2, 1), true),
            "1994-10-31");
  // Nor is a byte-order mark skipped there: the log goes on before it.
  EXPECT_EQ(LastCopyOf("\xEF\xBB\xBF" + tail, "ES", Period::kMonthly,
                       Date(1995, 2, 1), false),
            "none");
}

// The history is read through a handle that only reads, under a shared lock
// of the range a writer locks, and only its last window. A log that cannot
// be read is the failure, never an empty history.
TEST(ReadSetHistory, ReadsTheLogsEndUnderASharedLock) {
  testing::FakeSystem system;
  const std::string old_line =
      Line("SALES", "SALE1294", "12/31/94 at 11:58 PM");
  // The filler is as long as the window, so the window starts inside it and the December line
  // falls outside. Were the whole log read, the answer would be December, the later period end,
  // instead of November.
  const std::string log = old_line + std::string(kLogHistoryWindow, 'x') +
                          "\r\n" +
                          Line("SALES", "SALE1194", "11/30/94 at 11:58 PM");
  system.record_contents["Kepstamp.log"] = log;
  RecordNames names;
  names.log_exists = true;
  const TargetBaseForm copies("SALES", Period::kMonthly);
  SetHistory history;
  ASSERT_TRUE(ReadSetHistory(names, system, "SALES", Period::kMonthly, copies,
                             Date(1995, 2, 1), &history)
                  .ok());
  ASSERT_TRUE(history.last_copy);
  EXPECT_EQ(Ymd(history.last_copy->period_end), "1994-11-30");
  // The order matters: the size is asked for under the lock, so that a writer holding to the lock
  // cannot add a line between the size and the read whose place is worked out from it.
  EXPECT_EQ(
      system.record_calls,
      (std::vector<std::string>{
          "history open", "history lock shared of every byte", "history size",
          "history read " + std::to_string(kLogHistoryWindow) + " at " +
              std::to_string(log.size() - kLogHistoryWindow),
          "history close"}));

  for (RecordCall fails :
       {RecordCall::kOpen, RecordCall::kLock, RecordCall::kRead}) {
    testing::FakeSystem held;
    // The log is there with the same contents, so only the fault set on the next line can make the
    // read fail.
    held.record_contents = system.record_contents;
    held.history_faults[fails] = {kPermissionDenied};
    SystemResult read = ReadSetHistory(names, held, "SALES", Period::kMonthly,
                                       copies, Date(1995, 2, 1), &history);
    EXPECT_EQ(read.failure, kPermissionDenied);
  }

  // No log: no history, and nothing opened.
  testing::FakeSystem none;
  // The same `history` is passed to each call, and the first one left November in it. With no log
  // it has to come out empty, not keep the old copy.
  EXPECT_TRUE(ReadSetHistory(RecordNames{}, none, "SALES", Period::kMonthly,
                             copies, Date(1995, 2, 1), &history)
                  .ok());
  EXPECT_FALSE(history.last_copy);
  EXPECT_TRUE(none.record_calls.empty());
}

}  // namespace
}  // namespace kepstamp
