// What a copying run would touch, which the preview's check looks at.
#include "app/files_touched.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Listing;

// Every part of the run, in its order: the copying day's, each caught-up
// period's, the record files.
std::string Outline(const RunState& state,
                    const std::vector<CatchUpPlan>& catch_up_plans = {}) {
  FilesTheRunTouches touched(state);
  touched.AddCopyingDay();
  std::vector<TouchedFile> files = touched.TakeFiles();
  for (const CatchUpPlan& plan : catch_up_plans) {
    touched.AddCatchUp(plan);
    for (TouchedFile& file : touched.TakeFiles())
      files.push_back(std::move(file));
  }
  touched.AddRecordFiles();
  for (TouchedFile& file : touched.TakeFiles())
    files.push_back(std::move(file));
  std::string text = touched.creates_files() ? "creates" : "creates nothing";
  for (const TouchedFile& file : files) {
    switch (file.touch) {
      case Touch::kRefused:
        text += ", refused " + file.name + " -> " + file.target;
        break;
      case Touch::kRead:
        text += ", read " + file.name;
        break;
      case Touch::kReplace:
        text += ", replace " + file.name;
        break;
      case Touch::kCreate:
        text += ", make " + file.name;
        break;
      case Touch::kReadWrite:
        text += ", read and write " + file.name;
        break;
      case Touch::kWrite:
        text += ", write " + file.name;
        break;
    }
  }
  return text;
}

// A copying day of 31 January 1995, planned as a run plans it.
RunState CopyingDayOf(const std::string& search_name, Period period,
                      const std::vector<std::string>& names) {
  RunState state;
  state.command.search_name = search_name;
  state.command.period = period;
  const DateTime day{1995, 1, 31, 23, 58, 0, 3};
  state.copying_day =
      CopyingDay{day, BuildTargetBase(search_name, period, day)};
  state.listing = Listing(names);
  state.record_names = FindRecordNamesIn(state.listing);
  state.copy_plan =
      PlanCopies(state.listing, search_name, state.copying_day->target_base);
  return state;
}

TEST(FilesTouched, TheCopyingDaysMembersTargetsAndRecordFiles) {
  struct Case {
    std::string search_name;
    std::vector<std::string> names;
    std::string touched;
  };
  const Case cases[] = {
      {"SALES",
       {"SALES.001", "SALE0195.001", "SALES.BAK", "sales.001", "SALES.002",
        "KEPSTAMP.LOG", "Kepstamp.run"},
       "creates, read SALES.001, replace SALE0195.001, refused sales.001 -> "
       "SALE0195.001, read SALES.002, make SALE0195.002, read and write "
       "KEPSTAMP.LOG, write Kepstamp.run"},
      // A member that is its own copy is read, and makes no new name.
      {"SALE0195",
       {"SALE0195.001", "Kepstamp.log", "Kepstamp.run"},
       "creates nothing, read SALE0195.001, read and write Kepstamp.log, "
       "write Kepstamp.run"},
      // A record file that is not there is made.
      {"SALE0195",
       {"SALE0195.001", "Kepstamp.log"},
       "creates, read SALE0195.001, read and write Kepstamp.log"},
      {"SALES",
       {"Kepstamp.log", "Kepstamp.run"},
       "creates nothing, read and write Kepstamp.log, write Kepstamp.run"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outline(CopyingDayOf(c.search_name, Period::kMonthly, c.names)),
              c.touched)
        << c.touched;
  }
}

TEST(FilesTouched, TheCatchUpsCopiesAfterTodaysEachMemberReadOnce) {
  RunState state = CopyingDayOf("SALE0195", Period::kMonthly,
                                {"SALE0195.001", "SALE0195.002", "SALE0195.003",
                                 "Kepstamp.log", "Kepstamp.run"});
  CatchUpPlan december;
  december.period.target_base = "SALE1294";
  // Each member at its place in the plans.
  december.copies = {
      {"SALE0195.001", "SALE1294.001", CatchUpDecision::kMake, {}, 0},
      {"SALE0195.002", "SALE1294.002", CatchUpDecision::kChangedAfter, {}, 1},
      {"sale0195.002", "SALE1294.002", CatchUpDecision::kRefused,
       MemberDecision::kTwinTarget, 3},
      {"SALE0195.003", "SALE1294.003", CatchUpDecision::kMadeAlready, {}, 2},
  };
  CatchUpPlan november;
  november.period.target_base = "SALE1194";
  november.copies = {
      {"SALE0195.003", "SALE1194.003", CatchUpDecision::kMakeAgain, {}, 2},
      {"SALE0195.002", "SALE1194.002", CatchUpDecision::kTargetExists, {}, 1},
  };
  // Each member is read once, for today's copy and the catch-up's; made in
  // the catch-up alone, a copy is a new name all the same, and a copy made
  // again replaces the file there.
  EXPECT_EQ(Outline(state, {december, november}),
            "creates, read SALE0195.001, read SALE0195.002, read "
            "SALE0195.003, make SALE1294.001, refused sale0195.002 -> "
            "SALE1294.002, replace SALE1194.003, read and write Kepstamp.log, "
            "write Kepstamp.run");
}

// A caught-up period's line, written before today's copies, opens the log
// first: whenever it copies, and when its copies are all there.
TEST(FilesTouched, ACaughtUpPeriodsLineOpensTheLogBeforeTodaysCopies) {
  const RunState state =
      CopyingDayOf("SALES", Period::kMonthly, {"SALES.001", "Kepstamp.log"});
  constexpr RunPart kLine = RunPart::kCaughtUpPeriodAndLine;
  constexpr RunPart kNoLine = RunPart::kCaughtUpPeriod;
  struct Case {
    CatchUpKind kind;
    CatchUpDecision decision;
    RunPart part;
  };
  const Case cases[] = {
      {CatchUpKind::kMissed, CatchUpDecision::kMake, kLine},
      {CatchUpKind::kCompletion, CatchUpDecision::kMakeAgain, kLine},
      {CatchUpKind::kMissed, CatchUpDecision::kMadeAlready, kLine},
      {CatchUpKind::kCompletion, CatchUpDecision::kMadeAlready, kNoLine},
      {CatchUpKind::kMissed, CatchUpDecision::kTargetExists, kNoLine},
      {CatchUpKind::kMissed, CatchUpDecision::kChangedAfter, kNoLine},
  };
  for (const Case& c : cases) {
    CatchUpPlan plan;
    plan.period.kind = c.kind;
    plan.copies = {{"SALES.001", "SALE1294.001", c.decision, {}, 0}};
    FilesTheRunTouches touched(state);
    touched.AddCopyingDay();
    EXPECT_EQ(touched.part(), RunPart::kTodaysCopies);
    touched.AddCatchUp(plan);
    EXPECT_EQ(touched.part(), c.part) << static_cast<int>(c.decision);
  }
}

TEST(FilesTouched, NothingWhenNoDayClosesThePeriod) {
  RunState state = CopyingDayOf("SALES", Period::kNone, {"SALES.001"});
  state.copying_day.reset();
  EXPECT_EQ(Outline(state), "creates nothing");
}

}  // namespace
}  // namespace kepstamp
