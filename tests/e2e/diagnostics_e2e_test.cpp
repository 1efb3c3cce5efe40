// The words for the people who run the real binary, on standard error: the
// line that explains a failure report, the warnings of command lines that
// can never copy, and the problems that the preview finds by looking.
// Standard output, the exit codes and the files stay as DOS made them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

class Diagnostics : public RunTest {};

const std::string kOrdinaryDay = "1995-01-30 23:58:00";
const std::string kMonthEnd = "1995-01-31 23:58:00";

// Members last modified before the runs of these tests, in January 1995, as
// a set's members are: one modified after the run's time (a file made now,
// in a later year) is warned of.
void BeforeTheRun(const TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (dir.Exists(name)) dir.SetModified(name, 791294400);  // 01/28/95 noon
}

// A command line that can never copy gets a warning on every run; its
// output, exit code and log line are as on DOS. A valid one is silent.
TEST_F(Diagnostics, WarningsForCommandLinesThatCanNeverCopy) {
  struct Case {
    std::vector<std::string> args;
    std::string when;
    std::string out;
    int exit_code;
    std::string log;  // the log the run leaves; empty: none
    std::string err;  // with the directory written DIR
  };
  const std::string w = "kepstamp: warning: ";
  const std::string no_member =
      " has no member in DIR: nothing is copied, yet the log line is "
      "written, as on DOS\n";
  const Case cases[] = {
      {{"SALES"}, kOrdinaryDay, "", 0, "", ""},
      {{"SALES", "/D"},
       kOrdinaryDay,
       "",
       0,
       "SALES was Copied to SS013095 on 01/30/95 at 11:58 PM\r\n",
       ""},
      {{"SALES", "/V"},
       kMonthEnd,
       "",
       0,
       "",
       w + "\"/V\" selects no period: the set \"SALES\" is never copied (the "
           "periods are /D, /W and /M)\n"},
      {{"SALES", "-D"},
       kMonthEnd,
       "",
       0,
       "SALES -D was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n",
       w +
           "\"-D\" is taken as part of the set name \"SALES -D\", as on DOS: "
           "options start with / (/D, /W, /M, /P, /C, /K:n)\n" +
           w + "the set \"SALES -D\"" + no_member},
      {{"SLAES"},
       kMonthEnd,
       "",
       0,
       "SLAES was Copied to SLAE0195 on 01/31/95 at 11:58 PM\r\n",
       w + "the set \"SLAES\"" + no_member},
      {{"SALES", "24", "/D"},
       kOrdinaryDay,
       "",
       0,
       "SALES 24 was Copied to S4013095 on 01/30/95 at 11:58 PM\r\n",
       w +
           "the set name \"SALES 24\" holds a blank, which no DOS file name "
           "holds\n" +
           w + "the set \"SALES 24\"" + no_member},
      // Two blanks in a row: still one name, and the same warnings.
      {{"SALES  X"},
       kMonthEnd,
       "",
       0,
       "SALES  X was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n",
       w +
           "the set name \"SALES  X\" holds a blank, which no DOS file name "
           "holds\n" +
           w + "the set \"SALES  X\"" + no_member},
      {{"SALES", "--daily"},
       kOrdinaryDay,
       "\nBad file name in module KEPSTAMP at address 0002:0010\n",
       255,
       "",
       w + "\"--DAILY\" is taken as part of the set name \"SALES --DAILY\", as "
           "on DOS: options start with / (/D, /W, /M, /P, /C, /K:n)\n"
           "kepstamp: the set name \"SALES --DAILY\" is longer than eight "
           "characters (Bad file name at 0002:0010)\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    BeforeTheRun(dir, {"SALES.001"});
    RunResult result = RunKepstamp(dir, c.args, At(c.when));
    EXPECT_EQ(result.exit_code, c.exit_code) << shown;
    EXPECT_EQ(result.out, c.out) << shown;
    EXPECT_EQ(WithDirectoryAsDir(result.err, dir), c.err) << shown;
    if (c.log.empty())
      EXPECT_FALSE(dir.Exists("Kepstamp.log")) << shown;
    else
      EXPECT_EQ(dir.Read("Kepstamp.log"), c.log) << shown;
  }
}

// A failure report is followed by one line that names what failed, the
// file, the directory and the system's reason; the report stays as it was.
TEST_F(Diagnostics, AFailureIsExplainedOnStandardError) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> scene;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"a log the run may not write",
       [](const TempDir& dir) { dir.Write("Kepstamp.log", "", 0444); },
       "\nPath/File access error in module KEPSTAMP at address 0004:0010\n",
       "kepstamp: cannot write Kepstamp.log in DIR: Permission denied "
       "(Path/File access error at 0004:0010)\n"},
      {"a member the run may not read",
       [](const TempDir& dir) { dir.Write("SALES.002", "secret\n", 0); },
       "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"
       "\nPath/File access error in module KEPSTAMP at address 0003:0010\n",
       "kepstamp: cannot read SALES.002: Permission denied (Path/File access "
       "error at 0003:0010)\n"},
      // The line tells the member from the directory.
      {"a directory where the copy may not be made",
       [](const TempDir& dir) {
         ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
       },
       "Cannot copy SALES.001 to SALE0195.001: Permission denied\n"
       "\nPath/File access error in module KEPSTAMP at address 0003:0010\n",
       "kepstamp: cannot make SALE0195.001 in DIR: Permission denied "
       "(Path/File access error at 0003:0010)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    c.scene(dir);
    BeforeTheRun(dir, {"SALES.001", "SALES.002"});
    RunResult result = RunKepstamp(dir, {"SALES"}, AsNobody(dir));
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(WithDirectoryAsDir(result.err, dir), c.err) << c.what;
  }
}

// The manual page's example: a directory on a file system mounted
// read-only.
TEST_F(Diagnostics, OnAReadOnlyFileSystem) {
  TempDir dir(1 << 20);
  if (!dir.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  dir.Write("SALES.001", "ledger\n");
  BeforeTheRun(dir, {"SALES.001"});
  ASSERT_EQ(::mount(nullptr, dir.path().c_str(), nullptr,
                    MS_REMOUNT | MS_RDONLY, nullptr),
            0);
  // No member: the log is the first file the run writes.
  RunResult empty = RunKepstamp(dir, {"SLAES"});
  EXPECT_EQ(empty.exit_code, 255);
  EXPECT_EQ(empty.out,
            "\nPermission denied in module KEPSTAMP at address 0004:0010\n");
  EXPECT_EQ(WithDirectoryAsDir(empty.err, dir),
            "kepstamp: warning: the set \"SLAES\" has no member in DIR: "
            "nothing is copied, yet the log line is written, as on DOS\n"
            "kepstamp: cannot write Kepstamp.log in DIR: Read-only file system "
            "(Permission denied at 0004:0010)\n");

  RunResult copies = RunKepstamp(dir, {"SALES"});
  EXPECT_EQ(copies.exit_code, 255);
  EXPECT_EQ(WithDirectoryAsDir(copies.err, dir),
            "kepstamp: cannot make SALE0195.001 in DIR: Read-only file system "
            "(Permission denied at 0003:0010)\n");

  RunResult preview = RunKepstamp(dir, {"SALES", "/P"});
  EXPECT_EQ(preview.exit_code, 1);
  EXPECT_EQ(WithDirectoryAsDir(preview.out, dir),
            "File set: SALES, monthly\n"
            "Today: 01/31/95, closes the period: copies as SALE0195\n"
            "Members:\n"
            "  SALES.001 -> SALE0195.001\n"
            "Log line: SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\n"
            "Problems:\n"
            "  the directory DIR cannot be written: Read-only file system\n");
  EXPECT_EQ(preview.err, "");
}

// /P names what would make the run fail, writes nothing and exits 1; the
// run then fails as it said.
TEST_F(Diagnostics, ThePreviewNamesWhatWouldMakeTheRunFail) {
  struct Case {
    const char* what;
    bool as_nobody;
    // Sets the scene; `outside` is a directory beside it.
    std::function<void(const TempDir& dir, const TempDir& outside)> scene;
    // The problems, any one of these lists (the listing's order may
    // decide which of two names comes first).
    std::vector<std::string> problems;
    // The run's failure report.
    std::string report;
  };
  const std::string access_error =
      "Path/File access error in module KEPSTAMP at address ";
  const Case cases[] = {
      {"a directory the run may not write",
       true,
       [](const TempDir& dir, const TempDir&) {
         ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
       },
       {"  the directory DIR cannot be written: Permission denied\n"},
       access_error + "0003:0010"},
      {"a link and a hard link at the record files",
       false,
       [](const TempDir& dir, const TempDir& outside) {
         outside.Write("shadow", "not the log\n");
         outside.Write("marker", "not the marker\n");
         ASSERT_EQ(::symlink(outside.PathOf("shadow").c_str(),
                             dir.PathOf("Kepstamp.log").c_str()),
                   0);
         ASSERT_EQ(::link(outside.PathOf("marker").c_str(),
                          dir.PathOf("Kepstamp.run").c_str()),
                   0);
       },
       {"  Kepstamp.log is a symbolic link, which the run refuses\n"
        "  Kepstamp.run has another hard link, which the run refuses\n"},
       access_error + "0004:0010"},
      {"case twins",
       false,
       [](const TempDir& dir, const TempDir&) {
         dir.Write("sales.001", "the other ledger\n");
       },
       {"  sales.001 -> SALE0195.001: another member has the same target\n",
        "  SALES.001 -> SALE0195.001: another member has the same target\n"},
       access_error + "0003:0010"},
      {"a member the run may not read",
       true,
       [](const TempDir& dir, const TempDir&) {
         dir.Write("SALES.002", "secret\n", 0);
       },
       {"  SALES.002 cannot be read: Permission denied\n"},
       access_error + "0003:0010"},
      // The run opens the log for reading and writing.
      {"a log that may be written but not read",
       true,
       [](const TempDir& dir, const TempDir&) {
         dir.Write("Kepstamp.log", "", 0200);
         dir.GiveToNobody();
       },
       {"  Kepstamp.log cannot be read and written: Permission denied\n"},
       access_error + "0004:0010"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempDir outside;
    dir.Write("SALES.001", "ledger\n");
    RunOptions options = c.as_nobody ? AsNobody(dir) : RunOptions{};
    c.scene(dir, outside);
    BeforeTheRun(dir, {"SALES.001", "sales.001", "SALES.002"});
    const Snapshot before = TakeSnapshot(dir);
    const Snapshot outside_before = TakeSnapshot(outside);
    RunResult preview = RunKepstamp(dir, {"SALES", "/P"}, options);
    EXPECT_EQ(preview.exit_code, 1) << c.what;
    EXPECT_EQ(preview.err, "") << c.what;
    const std::string out = WithDirectoryAsDir(preview.out, dir);
    const std::size_t problems = out.find("Problems:\n");
    ASSERT_NE(problems, std::string::npos) << c.what << "\n" << out;
    const std::string listed = out.substr(problems + 10);
    bool expected = false;
    for (const std::string& one : c.problems)
      expected = expected || listed == one;
    EXPECT_TRUE(expected) << c.what << "\n" << out;
    EXPECT_EQ(TakeSnapshot(dir), before) << c.what;
    EXPECT_EQ(TakeSnapshot(outside), outside_before) << c.what;

    RunResult run = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_EQ(run.exit_code, 255) << c.what << "\n" << run.out;
    EXPECT_TRUE(run.out.size() > c.report.size() &&
                run.out.compare(run.out.size() - c.report.size() - 1,
                                c.report.size(), c.report) == 0)
        << c.what << "\n"
        << run.out;
    EXPECT_EQ(TakeSnapshot(outside), outside_before) << c.what;
  }
}

// What only looks like a problem is not listed: the preview exits 0, and
// the run then succeeds.
TEST_F(Diagnostics, ThePreviewListsNothingThatTheRunThenDoes) {
  struct Case {
    const char* what;
    bool as_nobody;
    std::function<void(const TempDir& dir)> scene;
    // Once the directory is the user's: what stays another user's.
    std::function<void(const TempDir& dir)> others = [](const TempDir&) {};
  };
  const Case cases[] = {
      // The marker is opened for writing only.
      {"a marker that may be written but not read", true,
       [](const TempDir& dir) { dir.Write("Kepstamp.run", "", 0200); }},
      // The copy replaces the log's other name before the log is opened.
      {"a log whose other name is a copy that the run replaces", false,
       [](const TempDir& dir) {
         dir.Write("Kepstamp.log", "");
         ASSERT_EQ(::link(dir.PathOf("Kepstamp.log").c_str(),
                          dir.PathOf("SALE0195.001").c_str()),
                   0);
       }},
      // The directory's owner may replace anyone's file in it.
      {"another user's copy in the run's own sticky directory", true,
       [](const TempDir& dir) {
         dir.Write("SALE0195.001", "an earlier copy\n", 0444);
       },
       [](const TempDir& dir) {
         ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
         if (RunningAsRoot()) {
           ASSERT_EQ(::chown(dir.PathOf("SALE0195.001").c_str(), 0, 0), 0);
         }
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    c.scene(dir);
    RunOptions options = c.as_nobody ? AsNobody(dir) : RunOptions{};
    c.others(dir);
    RunResult preview = RunKepstamp(dir, {"SALES", "/P"}, options);
    EXPECT_EQ(preview.exit_code, 0) << c.what << "\n" << preview.out;
    RunResult run = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out;
    EXPECT_EQ(dir.Read("SALE0195.001"), "ledger\n") << c.what;
    EXPECT_EQ(dir.Read("Kepstamp.log").substr(0, 20), "SALES was Copied to ")
        << c.what;
  }
}

// A line that nobody can read is the one failure whose reason only
// standard error can tell.
TEST_F(Diagnostics, ALostConsoleLineSaysWhy) {
  dir_.Write("SALES.001", "ledger\n");
  RunOptions full = At(kOrdinaryDay);
  full.output = OutputTo::kFullDevice;
  RunResult result = RunKepstamp(dir_, {"SALES", "/P"}, full);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.err,
            "kepstamp: a message could not be written to standard output: No "
            "space left on device (Disk full at 0007:0010)\n");
}

// A standard error that cannot be written changes no exit code and no
// file.
TEST_F(Diagnostics, AStandardErrorThatCannotBeWrittenChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    bool copied;
  };
  const Case cases[] = {
      {{"/M"}, 255, false},
      {{"SALES", "/V"}, 0, false},
      {{"SLAES"}, 0, false},
      {{"SALES", "/D"}, 0, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    RunOptions options = At(kMonthEnd);
    options.error_to_full_device = true;
    RunResult result = RunKepstamp(dir, c.args, options);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0];
    EXPECT_EQ(dir.Exists("SS013195.001"), c.copied) << c.args[0];
  }
}

}  // namespace
}  // namespace kepstamp::e2e
