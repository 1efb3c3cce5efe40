// The warnings of command lines that can never copy, and of a copying day
// with nothing to copy; none for a valid command line.
#include "app/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kepstamp {
namespace {

std::vector<std::string> WarningsOf(const std::string& text) {
  return CommandLineWarnings(ParseCommandText(NormalizeCommandText(text)));
}

TEST(CommandLineWarnings, ForCommandLinesThatCanNeverCopy) {
  struct Case {
    std::string text;
    std::vector<std::string> warnings;
  };
  const std::string w = "kepstamp: warning: ";
  const std::string options =
      ", as on DOS: options start with / (/D, /W, /M, /P, /C)\n";
  const Case cases[] = {
      {"SALES", {}},
      {"sales /d /c", {}},
      {"SALES /W/P", {}},
      {"SALES /X /D", {}},  // the /D selects a period
      {"-H /D", {}},        // a set may be named so
      {"SALES-D", {}},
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
  PlannedMember copied;
  copied.source = "SALES.001";
  copied.target = "SALE0195.001";
  PlannedMember backup;
  backup.source = "SALES.BAK";
  backup.decision = MemberDecision::kNotQualifying;
  PlannedMember twin = copied;
  twin.source = "sales.001";
  twin.decision = MemberDecision::kTwinTarget;
  const std::string tail =
      ": nothing is copied, yet the log line is written, as on DOS\n";
  EXPECT_EQ(NothingToCopyWarning("SLAES", {}, "/srv/accounts"),
            "kepstamp: warning: the set \"SLAES\" has no member in "
            "/srv/accounts" +
                tail);
  EXPECT_EQ(NothingToCopyWarning("SALES", {backup}, ""),
            "kepstamp: warning: the set \"SALES\" has no member to copy in the "
            "current directory" +
                tail);
  EXPECT_EQ(NothingToCopyWarning("SALES", {backup, copied}, "/srv"), "");
  // A refused copy is a failed one, reported as such.
  EXPECT_EQ(NothingToCopyWarning("SALES", {twin}, "/srv"), "");
}

}  // namespace
}  // namespace kepstamp
