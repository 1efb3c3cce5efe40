// The old copies a run with /K:n removes, gathered from the system.
#include "app/pruning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/dates.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::Date;
using testing::FakeSystem;
using testing::LocalMidnight;
using testing::RegularFile;

// Runs FindOldCopies against a fake directory and log, and checks which copies it gives up and
// what reason it gives when it gives up none. SetUp lays out SS010195.001 to SS010595.001 and a
// log that names SALES alone; each test then changes the one fact it is about. Find wraps the
// usual run of 5 January 1995, while tests of another set or day build their own run and period
// ends. A result is either a list in old_copies or a sentence in none_removed, and the tests of a
// refusal check that the list is empty as well.
class FindOldCopiesTest : public ::testing::Test {
 protected:
  // SALES daily on 01/05/95, keeping two period ends, with a copy of each
  // day before, each modified on its own day.
  void SetUp() override {
    for (int day = 1; day <= 5; ++day) {
      // The day is padded to two digits, so day 3 gives SS010395.001, the form of a daily name.
      const std::string name = "SS01" + std::string(day < 10 ? "0" : "") +
                               std::to_string(day) + "95.001";
      system_.directory.push_back(RegularFile(name));
      // One hour past local midnight puts each copy well inside the day its name tells.
      system_.modified[name] = LocalMidnight(Date(1995, 1, day)) + 3600;
    }
    names_.log_exists = true;
    system_.record_contents["Kepstamp.log"] =
        "SALES was Copied to SS010495 on 01/04/95 at 11:00 PM\r\n";
  }

  Pruning Find(std::vector<FileThere> extra = {}) {
    // The last number is how many period ends keep their copies: with 2, those of 4 and 5 January
    // stay and the three before them are old.
    const PruningRun run{"SALES", Period::kDaily, Date(1995, 1, 5), 2};
    const NamedPeriodEnds ends(run.search_name, run.period, run.day);
    std::vector<FileThere> files;
    // Files of the directory go in without a look, so their kind and time have to come from the
    // system.
    for (const DirectoryEntry& entry : system_.directory)
      files.push_back({entry.name, std::nullopt});
    for (FileThere& file : extra) files.push_back(std::move(file));
    return FindOldCopies(run, ends, files, names_, system_, system_, system_);
  }

  // Keeps the order of old_copies, so a comparison with a list checks the order of removal too.
  static std::vector<std::string> Names(const Pruning& pruning) {
    std::vector<std::string> names;
    for (const NamedCopy& copy : pruning.old_copies) names.push_back(copy.name);
    return names;
  }

  FakeSystem system_;
  RecordNames names_;
};

// The extra files must all stay out of the result: a member of the set, a .BAK whose base is that
// of an old copy, and the log itself.
TEST_F(FindOldCopiesTest, TheCopiesOfOlderPeriodEnds) {
  const Pruning pruning = Find({{"SALES.001", std::nullopt},
                                {"SS010395.BAK", std::nullopt},
                                {"Kepstamp.log", std::nullopt}});
  EXPECT_EQ(pruning.none_removed, "");
  EXPECT_EQ(Names(pruning),
            (std::vector<std::string>{"SS010195.001", "SS010295.001",
                                      "SS010395.001"}));
  EXPECT_EQ(system_.read_records,
            std::vector<std::string>{"Kepstamp.log"});  // read whole, once
}

// The copy a copying day makes is known by its member's time; one of a
// newer day makes an older one old.
TEST_F(FindOldCopiesTest, ACopyToBeMadeCountsByItsMembersTime) {
  FileLook planned;
  planned.kind = LookedKind::kRegular;
  // This is 23:59 on 5 January. SS010695.001 is not in the fake directory, so the look handed over
  // with it is the only source of its time.
  planned.modified = LocalMidnight(Date(1995, 1, 6)) - 60;
  const PruningRun run{"SALES", Period::kDaily, Date(1995, 1, 6), 2};
  const NamedPeriodEnds ends(run.search_name, run.period, run.day);
  // Three period ends stand here and two are kept, so the 6th and the 5th leave just the copy of
  // the 4th as old.
  std::vector<FileThere> files = {{"SS010595.001", std::nullopt},
                                  {"SS010495.001", std::nullopt},
                                  {"SS010695.001", planned}};
  const Pruning pruning =
      FindOldCopies(run, ends, files, names_, system_, system_, system_);
  EXPECT_EQ(Names(pruning), std::vector<std::string>{"SS010495.001"});
}

// AB1194.001 is a member of a set AB1194 (whose own copies, AB11 and a
// date, never take AB's names), not AB's copy of November 94.
TEST_F(FindOldCopiesTest, AFileNamedForASetOfTheLogIsNoCopy) {
  // Assigned, not appended: the SALES line of SetUp goes, and AB1194 is the one set the log names.
  system_.record_contents["Kepstamp.log"] =
      "AB1194 was Copied to AB110195 on 01/31/95 at 11:00 PM\r\n";
  system_.directory.clear();
  for (const char* name : {"AB1194.001", "AB1294.001", "AB0195.001"}) {
    system_.directory.push_back(RegularFile(name));
    system_.modified[name] = LocalMidnight(Date(1994, 11, 30));
  }
  // Keeping one period end, AB0195.001 stays and the other two would be old by name; the log's set
  // AB1194 takes AB1194.001 out, which leaves AB1294.001.
  const PruningRun run{"AB", Period::kMonthly, Date(1995, 1, 31), 1};
  const NamedPeriodEnds ends(run.search_name, run.period, run.day);
  std::vector<FileThere> files;
  for (const DirectoryEntry& entry : system_.directory)
    files.push_back({entry.name, std::nullopt});
  const Pruning pruning =
      FindOldCopies(run, ends, files, names_, system_, system_, system_);
  EXPECT_EQ(pruning.none_removed, "");
  EXPECT_EQ(Names(pruning), std::vector<std::string>{"AB1294.001"});
}

// SALES and STATS both give daily names that start with SS, so SS010495.001 could belong to
// either. The line is added after that of SALES, and one such set is enough to stop the whole
// removal.
TEST_F(FindOldCopiesTest, NothingWhenAnotherSetSharesTheNames) {
  system_.record_contents["Kepstamp.log"] +=
      "STATS was Copied to SS010495 on 01/04/95 at 11:00 PM\r\n";
  const Pruning pruning = Find();
  EXPECT_TRUE(pruning.old_copies.empty());
  EXPECT_EQ(pruning.none_removed,
            "no old copy is removed: Kepstamp.log names the set \"STATS\", "
            "whose copies can take the names of the daily copies of "
            "\"SALES\" (when \"STATS\" is kept daily)");
}

TEST_F(FindOldCopiesTest, NothingWhenTheLogOrAFileCannotBeRead) {
  system_.failure_reason = "Input/output error";
  system_.history_faults[testing::RecordCall::kRead] = {kDeviceIoError};
  Pruning pruning = Find();
  EXPECT_TRUE(pruning.old_copies.empty());
  EXPECT_EQ(pruning.none_removed,
            "no old copy is removed: Kepstamp.log cannot be read for the "
            "sets it names: Input/output error");
  // Without this the unreadable log would be reported again and the look at the file never tested.
  system_.history_faults.clear();
  // The copy of 5 January would be kept anyway, yet a failed look at it stops the removal of the
  // older ones too.
  system_.look_failures["SS010595.001"] = "Input/output error";
  pruning = Find();
  EXPECT_TRUE(pruning.old_copies.empty());
  EXPECT_EQ(pruning.none_removed,
            "no old copy is removed: SS010595.001 cannot be looked at: "
            "Input/output error");
}

}  // namespace
}  // namespace kepstamp
