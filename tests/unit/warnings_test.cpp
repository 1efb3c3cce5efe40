// The warnings of command lines that can never copy, of a copying day with
// nothing to copy, of the catch-up and of a clock that may be wrong; none
// for a valid command line.
#include "app/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/preview_warnings.h"
#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

// Pins the exact wording of the warnings and the cases in which none is given. Command lines go in
// as typed text, which this helper normalizes, parses and hands to CommandLineWarnings, so those
// rows depend on all three steps. The other tests call the warning functions directly with
// members, histories and dates built by hand. An empty string or an empty list stands for no
// warning.
std::vector<std::string> WarningsOf(const std::string& text) {
  return CommandLineWarnings(ParseCommandText(NormalizeCommandText(text)));
}

// Normalizing comes first, so a warning quotes the upper-case form: "--daily" is reported as
// "--DAILY" and "/k:0" as "/K:0".
TEST(CommandLineWarnings, ForCommandLinesThatCanNeverCopy) {
  struct Case {
    std::string text;
    // Order counts, since vectors are compared element by element: the /K warning comes before the
    // one about the period, and that one before the one about the set name.
    std::vector<std::string> warnings;
  };
  const std::string w = "kepstamp: warning: ";
  const std::string options =
      ", as on DOS: options start with / (/D, /W, /M, /P, /C, /K:n)\n";
  // A dash is reported where it starts a later word, so "-H" as the first word and "SALES-D" pass.
  // A name with such a word gets the dash warning alone, not the one about blanks as well: "SALES
  // 2024 -D" yields one warning. /P does not count as a period, so "SALES /V /P" still warns.
  const Case cases[] = {
      {"SALES", {}},
      {"sales /d /c", {}},
      {"SALES /W/P", {}},
      {"SALES /X /D", {}},  // the /D selects a period
      {"-H /D", {}},        // a set may be named so
      {"SALES-D", {}},
      {"SALES /D /K:7", {}},
      {"SALES /D /k:0",
       {w + "\"/K:0\" names no number of period ends to keep from 1 to 9999 "
            "(/K:n): no copy is removed\n"}},
      {"SALES /KEEP /X",
       {w + "\"/KEEP\" names no number of period ends to keep from 1 to "
            "9999 (/K:n): no copy is removed\n",
        w + "\"/X\" selects no period: the set \"SALES\" is never copied "
            "(the periods are /D, /W and /M)\n"}},
      {"SALES /V",
       {w + "\"/V\" selects no period: the set \"SALES\" is never copied (the "
            "periods are /D, /W and /M)\n"}},
      {"SALES /V /P",
       {w + "\"/V\" selects no period: the set \"SALES\" is never copied (the "
            "periods are /D, /W and /M)\n"}},
      {"SALES -D",
       {w + "\"-D\" is taken as part of the set name \"SALES -D\"" + options}},
      {"SALES --daily /C",
       {w + "\"--DAILY\" is taken as part of the set name \"SALES --DAILY\"" +
        options}},
      {"SALES 2024 -D",
       {w + "\"-D\" is taken as part of the set name \"SALES 2024 -D\"" +
        options}},
      {"SALES 2024 /M",
       {w + "the set name \"SALES 2024\" holds a blank, which no DOS file "
            "name holds\n"}},
      {"SALES D",
       {w + "the set name \"SALES D\" holds a blank, which no DOS "
            "file name holds\n"}},
      // Two blanks in a row are one gap between words.
      {"SALES  X",
       {w + "the set name \"SALES  X\" holds a blank, which no DOS "
            "file name holds\n"}},
      {"SALES  -X",
       {w + "\"-X\" is taken as part of the set name \"SALES  -X\"" + options}},
      {"SALES -X /Q",
       {w + "\"/Q\" selects no period: the set \"SALES -X\" is never copied "
            "(the periods are /D, /W and /M)\n",
        w + "\"-X\" is taken as part of the set name \"SALES -X\"" + options}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WarningsOf(c.text), c.warnings) << c.text;
}

TEST(NothingToCopyWarning, ForASetWithoutMembersOrWithoutOneToCopy) {
  // The decision is left at its default, which the test below relies on as meaning a member to
  // copy.
  PlannedMember copied;
  copied.source = "SALES.001";
  copied.target = "SALE0195.001";
  PlannedMember backup;
  backup.source = "SALES.BAK";
  backup.decision = MemberDecision::kNotQualifying;
  // Shares the target SALE0195.001 with the member it is made from; only the source and the
  // decision differ.
  PlannedMember twin = copied;
  twin.source = "sales.001";
  twin.decision = MemberDecision::kTwinTarget;
  const std::string tail =
      ": nothing is copied, yet the log line is written, as on DOS\n";
  // An empty member list says "no member"; a list whose members all fail to qualify says "no
  // member to copy".
  EXPECT_EQ(NothingToCopyWarning("SLAES", {}, "/srv/accounts"),
            "kepstamp: warning: the set \"SLAES\" has no member in "
            "/srv/accounts" +
                tail);
  // An empty directory is worded as the current directory instead of leaving a gap in the
  // sentence.
  EXPECT_EQ(NothingToCopyWarning("SALES", {backup}, ""),
            "kepstamp: warning: the set \"SALES\" has no member to copy in the "
            "current directory" +
                tail);
  // One member to copy is enough to silence the warning, whatever stands before it in the list.
  EXPECT_EQ(NothingToCopyWarning("SALES", {backup, copied}, "/srv"), "");
  // A refused copy is a failed one, reported as such.
  EXPECT_EQ(NothingToCopyWarning("SALES", {twin}, "/srv"), "");
}

// The wording the README and the manual page quote.
TEST(CatchUpWarnings, SayWhatTheCatchUpFoundAndChangeNothing) {
  using testing::Date;
  // The first date is the oldest missed period end, the second the last copy. Both have the same
  // type, so swapping them would compile and only the text would show it.
  EXPECT_EQ(FarBackWarning(341, Date(2027, 3, 6), Date(2027, 3, 5)),
            "kepstamp: warning: catching up 341 missed period ends back to "
            "03/06/27; the set's last copy is of 03/05/27\n");
  // A count of 1 takes the singular, "period end".
  EXPECT_EQ(FarBackWarning(1, Date(1995, 1, 31), Date(1994, 12, 31)),
            "kepstamp: warning: catching up 1 missed period end back to "
            "01/31/95; the set's last copy is of 12/31/94\n");

  // A history as constructed has no unrecorded newest line, hence no warning. The same object is
  // then changed step by step, so the order of the statements below matters.
  SetHistory history;
  EXPECT_EQ(UnrecordedLineWarning("SALES", history), "");
  history.newest_unrecorded = UnrecordedLine::kAfterToday;
  history.newest_date = "03/31/95";
  EXPECT_EQ(UnrecordedLineWarning("SALES", history),
            "kepstamp: warning: the newest line of the set \"SALES\" in the "
            "log, of 03/31/95, is dated after today (was the clock ahead when "
            "it was written?): it records no copy, and the catch-up goes by "
            "the lines before it\n");
  history.newest_unrecorded = UnrecordedLine::kLongAgo;
  history.newest_date = "01/01/80";
  // Looks for a part of the message, not the whole. The escape character in the set name has to
  // come out as the visible text \x1B, so that a name cannot act on the terminal through a
  // warning.
  EXPECT_NE(UnrecordedLineWarning("SALES\x1b", history)
                .find("\"SALES\\x1B\" in the log, of 01/01/80, is more than "
                      "366 days old (was the clock wrong when it was "
                      "written?)"),
            std::string::npos)
      << UnrecordedLineWarning("SALES\x1b", history);

  // The hour 15 is shown on the 12-hour clock, as 3:00 PM.
  EXPECT_EQ(ModifiedAfterTheRunWarning("SALES.001", Date(2027, 4, 1, 15, 0)),
            "kepstamp: warning: SALES.001 was modified on 04/01/27 at 3:00 PM, "
            "after this run's time: is the clock right?\n");
  // Unlike the warnings above, this text has neither the "kepstamp: warning: " prefix nor a
  // closing newline, so a caller that prints it as a line has to add them.
  EXPECT_EQ(NoLineWarning(Date(2027, 4, 30)),
            "the period end of 04/30/27 has no line in the log");
}

}  // namespace
}  // namespace kepstamp
