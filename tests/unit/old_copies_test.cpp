// Which files a run with /K:n removes.
#include "copyset/old_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/dates.h"

namespace kepstamp {
namespace {

using testing::Date;

TEST(CopyNamePeriodEnd, TheWholeNameIsACopysOfThatPeriodEnd) {
  const NamedPeriodEnds daily("SALES", Period::kDaily, Date(1995, 1, 31));
  struct Case {
    std::string name;
    bool copy;
  };
  const Case cases[] = {
      {"SS010195.001", true},   {"ss010195.001", true},
      {"SS010195.USE", true},   {"SS010195.log", true},
      {"SS010195.2024", true},  // a long extension is kept whole
      {"SS010195.123.4", true}, {"SS010195.BAK", false},
      {"SS010195.1", false},    {"SS010195.12A", false},
      {"SS010195", false},      {"SS010195.", false},
      {"SS010195 .001", false}, {"SS020195.001", false},  // after today
      {"SS133195.001", false},  {"SALES.001", false},
      {"XSS010195.001", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopyNamePeriodEnd(c.name, "SALES", daily).has_value(), c.copy)
        << c.name;
  // A member of the set is never a copy, whatever its name says.
  const NamedPeriodEnds monthly("SALE0195", Period::kMonthly,
                                Date(1995, 1, 31));
  EXPECT_TRUE(CopyNamePeriodEnd("SALE1294.001", "SALE0195", monthly));
  EXPECT_FALSE(CopyNamePeriodEnd("SALE0195.001", "SALE0195", monthly));
}

// A day's end in the tests: the first second of the next day, UTC.
std::int64_t DayEnded(int day_of_january_1995) {
  return 788918400 + std::int64_t{day_of_january_1995} * 86400;
}

NamedCopy Copy(const std::string& name, int day, LookedKind kind,
               std::int64_t modified) {
  NamedCopy copy;
  copy.name = name;
  copy.period_end = Date(1995, 1, day);
  copy.look.kind = kind;
  copy.look.modified = modified;
  copy.day_ended = DayEnded(day);
  return copy;
}

std::vector<std::string> Names(const std::vector<NamedCopy>& copies) {
  std::vector<std::string> names;
  for (const NamedCopy& copy : copies) names.push_back(copy.name);
  return names;
}

TEST(OldCopies, ThoseOfPeriodEndsOlderThanTheNewestKept) {
  const LookedKind file = LookedKind::kRegular;
  const std::vector<NamedCopy> files = {
      Copy("SS010595.001", 5, file, DayEnded(5) - 60),
      Copy("SS010195.001", 1, file, DayEnded(1) - 60),
      Copy("SS010195.USE", 1, LookedKind::kLink, DayEnded(1) - 60),
      Copy("SS010295.001", 2, file, DayEnded(2) - 60),
      Copy("SS010395.001", 3, file, DayEnded(3) - 60),
      Copy("SS010495.001", 4, file, DayEnded(4) - 60),
  };
  EXPECT_EQ(Names(OldCopies(files, 3)),
            (std::vector<std::string>{"SS010195.001", "SS010195.USE",
                                      "SS010295.001"}));
  EXPECT_EQ(Names(OldCopies(files, 1)).size(), 5u);
  EXPECT_TRUE(OldCopies(files, 5).empty());
  EXPECT_TRUE(OldCopies(files, 0).empty());
}

// A file of a copy's name that is no copy is neither removed nor counted
// among the period ends kept.
TEST(OldCopies, NoCopyIsRemovedOrCounted) {
  const LookedKind file = LookedKind::kRegular;
  NamedCopy hidden = Copy("SS010495.001", 4, file, DayEnded(4) - 60);
  hidden.look.hidden_or_system = true;
  const std::vector<NamedCopy> files = {
      Copy("SS010195.001", 1, file, DayEnded(1) - 60),
      Copy("SS010195.002", 1, file, DayEnded(1)),  // newer data
      Copy("SS010195.003", 1, LookedKind::kOther, 0),
      Copy("SS010295.001", 2, file, DayEnded(2) - 1),
      Copy("SS010395.001", 3, file, DayEnded(3) + 3600),  // newer data
      hidden,
      Copy("SS010595.001", 5, LookedKind::kOther, 0),  // a directory
      Copy("SS010695.001", 6, file, DayEnded(6) - 60),
  };
  EXPECT_EQ(Names(OldCopies(files, 1)),
            (std::vector<std::string>{"SS010195.001", "SS010295.001"}));
  EXPECT_EQ(Names(OldCopies(files, 2)),
            (std::vector<std::string>{"SS010195.001"}));
  EXPECT_TRUE(OldCopies(files, 3).empty());
}

}  // namespace
}  // namespace kepstamp
