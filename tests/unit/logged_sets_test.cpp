// The sets the whole log names, for the removal of old copies.
#include "records/logged_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dos_name.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;

std::string Line(const std::string& name, const std::string& base) {
  return name + " was Copied to " + base + " on 01/20/95 at 11:00 PM\r\n";
}

LoggedSets Read(const std::string& log, const std::string& name = "SALES",
                Period period = Period::kDaily,
                std::vector<std::string> bases = {}) {
  FakeSystem system;
  system.record_contents["Kepstamp.log"] = log;
  RecordNames names;
  names.log_exists = true;
  LoggedSets sets;
  SystemResult read =
      ReadLoggedSets(names, system, name, period, std::move(bases), &sets);
  EXPECT_TRUE(read.ok()) << read.reason;
  return sets;
}

TEST(ReadLoggedSets, TheFirstSetWhoseCopiesCanTakeTheSetsNames) {
  struct Case {
    std::string log;
    std::string name;
    Period period;
    std::string shares;
    Period in;
  };
  const Period d = Period::kDaily, m = Period::kMonthly;
  const Case cases[] = {
      {Line("SALES", "SS012095"), "SALES", d, "", Period::kNone},
      {Line("SALES", "SS012095") + Line("STATS", "SS012095"), "SALES", d,
       "STATS", d},
      {Line("Stats", "ST0195"), "SALES", d, "Stats", d},  // any period
      {Line("AB12", "AB120195"), "AB", d, "AB12", m},
      {Line("AB13", "AB130195"), "AB", d, "", Period::kNone},
      {Line("ORDERS", "OS012095"), "SALES", d, "", Period::kNone},
      // The set's own line of another period whose names meet the run's.
      {Line("A101", "A1022095"), "A101", m, "A101", d},
      // One of both forms is the run's period's: A101 + 2095.
      {Line("A101", "A1012095"), "A101", m, "", Period::kNone},
      {Line("SALES", "SALE0195"), "SALES", d, "", Period::kNone},
      // A line over an end-of-file mark, one without its line end.
      {"\x1aSTATS was Copied to SS012095 on 01/20/95 at 11:00 PM", "SALES", d,
       "STATS", d},
      {"no line of a set\r\nSTATS was Copied to SS012095\r\n", "SALES", d, "",
       Period::kNone},
  };
  for (const Case& c : cases) {
    const LoggedSets sets = Read(c.log, c.name, c.period);
    EXPECT_EQ(sets.shares_names, c.shares) << c.log;
    EXPECT_EQ(sets.shares_in, c.in) << c.log;
  }
}

// A log of years of lines is read whole, across the reads it takes, and a
// line longer than any a set writes costs no more than its start.
TEST(ReadLoggedSets, TheWholeLogIsRead) {
  std::string log;
  while (log.size() < 300 * 1024) log += Line("SALES", "SS012095");
  log += std::string(200 * 1024, 'x') + "\r\n";
  const std::string late = log + Line("STATS", "SS012095");
  EXPECT_EQ(Read(log).shares_names, "");
  EXPECT_EQ(Read(late).shares_names, "STATS");
  // Its line end in a later read than its start.
  std::string split =
      std::string(64 * 1024 - 10, 'x') + "\n" + Line("STATS", "SS012095");
  EXPECT_EQ(Read(split).shares_names, "STATS");
}

TEST(ReadLoggedSets, TheBasesThatAreNamesOfSets) {
  // A set named as a copy of AB monthly, whose own copies (AB01 and a
  // date) never take AB's names.
  const std::string log = Line("AB0195", "AB010195") +
                          Line("ab1294", "AB121294") + Line("AB", "AB1294");
  const LoggedSets sets =
      Read(log, "AB", Period::kMonthly, {"AB1294", "AB1194", "AB0195"});
  EXPECT_EQ(sets.shares_names, "");
  EXPECT_EQ(sets.set_names, (std::vector<std::string>{"AB0195", "AB1294"}));
  // A set named as a daily copy of SALES is kept monthly as SS01 and a
  // date: its copies can take the daily names.
  EXPECT_EQ(Read(Line("SS010195", "SS010195")).shares_names, "SS010195");
}

// A log carried over from DOS names its sets in code page 437, and one
// saved by Notepad starts with a byte-order mark: both read as the
// catch-up's history reads them.
TEST(ReadLoggedSets, ALogFromDosOrNotepadNamesItsSets) {
  // The byte-order mark is no part of the first set's name.
  EXPECT_EQ(Read("\xEF\xBB\xBF" + Line("STATS", "SS012095")).shares_names,
            "STATS");
  // S\x8eLES is SÄLES in code page 437: the set's own line, never another
  // set of the same name.
  EXPECT_EQ(Read(Line("S\x8eLES", "SS012095"), "S\xC3\x84LES").shares_names,
            "");
  // A member of the set KÄ0195, never KÄ's copy of January 95.
  const LoggedSets member = Read(Line("K\x8e"
                                      "0195",
                                      "K\x8e"
                                      "010195"),
                                 "K\xC3\x84", Period::kMonthly,
                                 {DosNameKey("K\xC3\x84"
                                             "0195")});
  EXPECT_EQ(member.shares_names, "");
  EXPECT_EQ(member.set_names, (std::vector<std::string>{DosNameKey("K\xC3\x84"
                                                                   "0195")}));
}

TEST(ReadLoggedSets, NoLogNamesNoSetAndOneUnreadableFails) {
  FakeSystem system;
  RecordNames names;
  LoggedSets sets;
  EXPECT_TRUE(
      ReadLoggedSets(names, system, "SALES", Period::kDaily, {}, &sets).ok());
  EXPECT_TRUE(system.read_records.empty());
  names.log_exists = true;
  system.record_contents["Kepstamp.log"] = Line("STATS", "SS012095");
  system.history_faults[testing::RecordCall::kRead] = {kDeviceIoError};
  EXPECT_EQ(
      ReadLoggedSets(names, system, "SALES", Period::kDaily, {}, &sets).failure,
      kDeviceIoError);
  EXPECT_EQ(system.record_calls.front(), "history open");
  EXPECT_EQ(system.record_calls[1], "history lock shared of every byte");
}

}  // namespace
}  // namespace kepstamp
