// /K:n on the real program: a directory of three sets, each run on its
// copying day, loses exactly the old copies of the set run, and nothing
// else; a run that fails or copies nothing removes nothing; a log that
// names a set whose copies can take the same names keeps every copy; the
// preview lists what the run then removes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Saturday 30 September 1995 closes the day, the week and the month.
const char kCopyingDay[] = "1995-09-30 23:00:00";

// A file of the table: its name, and the day it was last modified.
struct TableFile {
  const char* name;
  std::time_t modified;
};

class KeepCopies : public RunTest {
 protected:
  void Put(const TableFile& file, const std::string& content) {
    dir_.Write(file.name, content);
    dir_.SetModified(file.name, file.modified);
  }

  // The names the run removed, and checks that every other file it did not
  // write is as it was, byte for byte.
  std::set<std::string> RunRemoving(const std::vector<std::string>& args,
                                    const std::set<std::string>& written) {
    const Snapshot before = TakeSnapshot(dir_);
    RunResult result = RunKepstamp(dir_, args, At(kCopyingDay));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const Snapshot after = TakeSnapshot(dir_);
    std::set<std::string> removed;
    for (const auto& [name, state] : before) {
      auto now = after.find(name);
      if (now == after.end()) {
        removed.insert(name);
      } else if (written.count(name) == 0) {
        EXPECT_TRUE(now->second == state) << name << " changed";
      }
    }
    return removed;
  }

  // What the preview lists under its old copies' line, one name a line;
  // it exits 1 when it warns.
  std::set<std::string> PreviewRemoving(std::vector<std::string> args,
                                        int exit_code = 0) {
    args.push_back("/P");
    RunResult result = RunKepstamp(dir_, args, At(kCopyingDay));
    EXPECT_EQ(result.exit_code, exit_code) << result.out;
    std::set<std::string> listed;
    const std::size_t head = result.out.find("Old copies, keeping those of ");
    EXPECT_NE(head, std::string::npos) << result.out;
    std::size_t at = result.out.find('\n', head) + 1;
    while (result.out.compare(at, 2, "  ") == 0) {
      const std::size_t comma = result.out.find(", of ", at);
      listed.insert(result.out.substr(at + 2, comma - at - 2));
      at = result.out.find('\n', at) + 1;
    }
    return listed;
  }
};

TEST_F(KeepCopies, OnlyTheOldCopiesOfTheSetRunAreRemoved) {
  // The daily set SALES, kept for 7 period ends.
  const TableFile daily_kept[] = {
      {"SS092995.001", Utc(1995, 9, 29, 12)},
      {"SS092895.001", Utc(1995, 9, 28, 12)},
      {"SS092895.USE", Utc(1995, 9, 28, 12)},
      {"SS092795.001", Utc(1995, 9, 27, 12)},
      {"SS092695.001", Utc(1995, 9, 26, 12)},
      {"SS092595.001", Utc(1995, 9, 25, 12)},
      {"SS092495.001", Utc(1995, 9, 24, 23)},
      {"SS090295.BAK", Utc(1995, 9, 2, 12)},   // not an extension a copy has
      {"SS090395.001", Utc(1995, 9, 20, 12)},  // newer data than its day's
      {"SS100195.001", Utc(1995, 9, 1, 12)},   // dated after today
      {"SS133195.001", Utc(1995, 9, 1, 12)},   // no date at all
      {"SS0895.001", Utc(1995, 8, 31, 12)},    // a monthly copy of a set SS
      {"ST092095.001", Utc(1995, 9, 20, 12)},  // a daily copy of STATS
  };
  const TableFile daily_old[] = {
      {"SS092395.001", Utc(1995, 9, 23, 12)},
      {"ss090195.001", Utc(1995, 9, 1, 12)},  // lower case, from a DOS disk
      {"SS090695.USE", Utc(1995, 9, 6, 12)},
      {"SS091095.001", Utc(1995, 9, 10, 12)},  // read-only
      {"SS010195.001", Utc(1995, 1, 1, 12)},
  };
  // The weekly set WEEKS, kept for 2; the monthly set MO, kept for 2.
  const TableFile weekly_old[] = {{"WEE3795w.001", Utc(1995, 9, 16, 12)},
                                  {"WEE3695w.001", Utc(1995, 9, 9, 12)},
                                  {"WEE3595w.001", Utc(1995, 9, 2, 12)}};
  const TableFile monthly_old[] = {{"MO0795.001", Utc(1995, 7, 31, 12)},
                                   {"MO0695.001", Utc(1995, 6, 30, 12)}};
  const TableFile others[] = {
      {"SALES.001", Utc(1995, 9, 30, 12)},
      {"SALES.USE", Utc(1995, 9, 30, 12)},
      {"WEEKS.001", Utc(1995, 9, 30, 12)},
      {"MO.001", Utc(1995, 9, 30, 12)},
      {"SS093095.001", Utc(1995, 9, 30, 1)},  // today's, made again
      {"WEE3895w.001", Utc(1995, 9, 23, 12)},
      {"MO0895.001", Utc(1995, 8, 31, 12)},
      // A member of the set MO1294 of the log, not MO's copy of December.
      {"MO1294.001", Utc(1994, 12, 31, 12)},
  };
  for (const TableFile& file : daily_kept) Put(file, "daily\n");
  for (const TableFile& file : daily_old) Put(file, "old daily\n");
  for (const TableFile& file : weekly_old) Put(file, "old weekly\n");
  for (const TableFile& file : monthly_old) Put(file, "old monthly\n");
  for (const TableFile& file : others) Put(file, file.name);
  ASSERT_EQ(::chmod(dir_.PathOf("SS091095.001").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir_.PathOf("SS090595.001").c_str(), 0755), 0);
  dir_.Write("Kepstamp.log",
             "MO1294 was Copied to MO120895 on 08/31/95 at 11:00 PM\r\n");

  std::set<std::string> expected;
  for (const TableFile& file : daily_old) expected.insert(file.name);
  EXPECT_EQ(PreviewRemoving({"SALES", "/D", "/K:7"}), expected);
  EXPECT_EQ(
      RunRemoving({"SALES", "/D", "/K:7"}, {"SS093095.001", "SS093095.USE",
                                            "Kepstamp.log", "Kepstamp.run"}),
      expected);
  EXPECT_EQ(dir_.Read("SS093095.001"), "SALES.001");

  expected.clear();
  for (const TableFile& file : weekly_old) expected.insert(file.name);
  EXPECT_EQ(PreviewRemoving({"WEEKS", "/W", "/KEEP:2"}), expected);
  EXPECT_EQ(RunRemoving({"WEEKS", "/W", "/KEEP:2"},
                        {"WEE3995w.001", "Kepstamp.log", "Kepstamp.run"}),
            expected);

  expected.clear();
  for (const TableFile& file : monthly_old) expected.insert(file.name);
  EXPECT_EQ(PreviewRemoving({"MO", "/M", "/K:2"}), expected);
  EXPECT_EQ(RunRemoving({"MO", "/K:2"},
                        {"MO0995.001", "Kepstamp.log", "Kepstamp.run"}),
            expected);
  EXPECT_TRUE(dir_.Exists("MO1294.001"));
}

// A link of an old copy's name is removed itself: what it names, outside
// the directory, stays as it was, and so does a link named as a copy that
// is newer than its day.
TEST_F(KeepCopies, ALinkOfAnOldCopysNameIsRemovedNeverWhatItNames) {
  TempDir elsewhere;
  elsewhere.Write("kept.txt", "a file outside, which a link names\n");
  elsewhere.SetModified("kept.txt", Utc(1995, 9, 4, 12));
  Put({"SALES.001", Utc(1995, 9, 30, 12)}, "member\n");
  for (const char* link : {"SS090495.001", "SS090695.001"}) {
    ASSERT_EQ(::symlink(elsewhere.PathOf("kept.txt").c_str(),
                        dir_.PathOf(link).c_str()),
              0);
  }
  dir_.SetModified("SS090495.001", Utc(1995, 9, 4, 12));
  dir_.SetModified("SS090695.001", Utc(1995, 9, 20, 12));  // made later
  const Snapshot outside = TakeSnapshot(elsewhere);
  EXPECT_EQ(PreviewRemoving({"SALES", "/D", "/K:1"}),
            std::set<std::string>{"SS090495.001"});
  EXPECT_EQ(RunRemoving({"SALES", "/D", "/K:1"},
                        {"SS093095.001", "Kepstamp.log", "Kepstamp.run"}),
            std::set<std::string>{"SS090495.001"});
  EXPECT_EQ(TakeSnapshot(elsewhere), outside);
}

// A daily set last copied ten days back, caught up with /K:3: only the
// last three missed days get copies and lines, and after today's copies the
// oldest of them goes, as older ones would have.
TEST_F(KeepCopies, TheCatchUpMakesOnlyTheLastPeriodEndsKept) {
  Put({"SALES.001", Utc(1995, 9, 1, 12)}, "member\n");
  dir_.Write("Kepstamp.log",
             "SALES was Copied to SS092095 on 09/20/95 at 11:00 PM\r\n");
  // The preview counts the catch-up's copies with today's, and warns that
  // the last missed day has no line.
  EXPECT_EQ(PreviewRemoving({"SALES", "/D", "/C", "/K:3"}, 1),
            std::set<std::string>{"SS092795.001"});
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/D", "/C", "/K:3"}, At(kCopyingDay));
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(e2e::Names(dir_),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "SALES.001", "SS092895.001",
                                      "SS092995.001", "SS093095.001"}));
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SS092095 on 09/20/95 at 11:00 PM\r\n"
            "SALES was Copied to SS092795 on 09/30/95 at 11:00 PM\r\n"
            "SALES was Copied to SS092895 on 09/30/95 at 11:00 PM\r\n"
            "SALES was Copied to SS092995 on 09/30/95 at 11:00 PM\r\n"
            "SALES was Copied to SS093095 on 09/30/95 at 11:00 PM\r\n");
}

// A daily set with old copies, run so that it fails or copies nothing.
class KeepCopiesUnlessTheRunFails : public KeepCopies {
 protected:
  void SetUp() override {
    KeepCopies::SetUp();
    Put({"SS092895.001", Utc(1995, 9, 28, 12)}, "old\n");
    Put({"SS092995.001", Utc(1995, 9, 29, 12)}, "old\n");
  }
  std::vector<std::string> Names() const { return e2e::Names(dir_); }
};

TEST_F(KeepCopiesUnlessTheRunFails, AFailedCopyOrLineRemovesNothing) {
  Put({"SALES.001", Utc(1995, 9, 30, 12)}, "member\n");
  Put({"SALES.002", Utc(1995, 9, 30, 12)}, "member\n");
  // Today's copy of SALES.002 cannot take its name: a directory holds it.
  ASSERT_EQ(::mkdir(dir_.PathOf("SS093095.002").c_str(), 0755), 0);
  RunResult failed_copy =
      RunKepstamp(dir_, {"SALES", "/D", "/K:1"}, At(kCopyingDay));
  EXPECT_EQ(failed_copy.exit_code, 255);
  EXPECT_TRUE(dir_.Exists("SS092895.001"));
  EXPECT_TRUE(dir_.Exists("SS092995.001"));

  ASSERT_EQ(::rmdir(dir_.PathOf("SS093095.002").c_str()), 0);
  // The line cannot be written: a directory holds the log's name.
  ASSERT_EQ(::mkdir(dir_.PathOf("Kepstamp.log").c_str(), 0755), 0);
  RunResult failed_line =
      RunKepstamp(dir_, {"SALES", "/D", "/K:1"}, At(kCopyingDay));
  EXPECT_EQ(failed_line.exit_code, 255);
  EXPECT_TRUE(dir_.Exists("SS092895.001"));
  EXPECT_TRUE(dir_.Exists("SS092995.001"));
}

TEST_F(KeepCopiesUnlessTheRunFails, ARunWhoseMembersAreGoneRemovesNothing) {
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/D", "/K:1"}, At(kCopyingDay));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.err.find("has no member"), std::string::npos);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "SS092895.001", "SS092995.001"}));
}

TEST_F(KeepCopiesUnlessTheRunFails, ACountThatIsNoneWarnsAndRemovesNothing) {
  Put({"SALES.001", Utc(1995, 9, 30, 12)}, "member\n");
  for (const std::string word : {"/K", "/K:0", "/KEEP:10000"}) {
    RunResult result =
        RunKepstamp(dir_, {"SALES", "/D", word}, At(kCopyingDay));
    EXPECT_EQ(result.exit_code, 0) << word;
    EXPECT_EQ(result.err, "kepstamp: warning: \"" + word +
                              "\" names no number of period ends to keep "
                              "from 1 to 9999 (/K:n): no copy is removed\n");
    EXPECT_TRUE(dir_.Exists("SS092895.001")) << word;
    EXPECT_TRUE(dir_.Exists("SS093095.001")) << word;  // copied all the same
  }
}

// Another set of the log whose copies can take the set's names, in the
// same period or in another: no copy is removed, and both the run and the
// preview say why.
TEST_F(KeepCopiesUnlessTheRunFails, ASetOfTheLogThatSharesTheNamesKeepsAll) {
  struct Case {
    const char* set;
    const char* line;
    const char* old_copy;
    std::string why;
  };
  const Case cases[] = {
      {"SALES", "STATS was Copied to SS092995 on 09/29/95 at 11:00 PM\r\n",
       "SS092895.001",
       "Kepstamp.log names the set \"STATS\", whose copies can take the names "
       "of the daily copies of \"SALES\" (when \"STATS\" is kept daily)"},
      {"AB", "AB12 was Copied to AB120895 on 08/31/95 at 11:00 PM\r\n",
       "AB092895.001",
       "Kepstamp.log names the set \"AB12\", whose copies can take the names "
       "of the daily copies of \"AB\" (when \"AB12\" is kept monthly)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(std::string(c.set) + ".001", "member\n");
    dir.SetModified(std::string(c.set) + ".001", Utc(1995, 9, 30, 12));
    dir.Write(c.old_copy, "old\n");
    dir.SetModified(c.old_copy, Utc(1995, 9, 28, 12));
    dir.Write("Kepstamp.log", c.line);
    const std::string warning = "no old copy is removed: " + c.why;
    RunResult preview =
        RunKepstamp(dir, {c.set, "/D", "/K:1", "/P"}, At(kCopyingDay));
    EXPECT_EQ(preview.exit_code, 1) << c.set;
    EXPECT_NE(preview.out.find("none removed (see the warnings)\n"
                               "Warnings:\n  " +
                               warning + "\n"),
              std::string::npos)
        << preview.out;
    RunResult result = RunKepstamp(dir, {c.set, "/D", "/K:1"}, At(kCopyingDay));
    EXPECT_EQ(result.exit_code, 0) << c.set;
    EXPECT_EQ(result.err, "kepstamp: warning: " + warning + "\n");
    EXPECT_TRUE(dir.Exists(c.old_copy)) << c.set;
  }
}

}  // namespace
}  // namespace kepstamp::e2e
