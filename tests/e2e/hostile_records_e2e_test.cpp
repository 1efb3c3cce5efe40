// Record files, the log's lock, the tidy-up, signals and lost console output
// in directories that other users can write, as the real binary meets them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

std::string Report(const std::string& text, const std::string& point) {
  return "\n" + text + " in module KEPSTAMP at address " + point + "\n";
}

class Hostile : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    dir_.Write("SALES.001", "ledger\n");
  }
  TempDir elsewhere_;  // outside the run's directory
};

// A symbolic or hard link planted at a record file by a user who may write
// the directory: a root run must neither write nor cut the file it leads to
// (a hard link to any file of root's, where the system does not protect
// hard links; the test makes its own, which any system allows).
TEST_F(Hostile, ALinkAtARecordFileIsRefusedAndNothingIsWrittenThroughIt) {
  enum Link { kSymbolic, kDangling, kHard };
  struct Case {
    std::string name;  // where the link is put
    Link link;
  };
  const Case cases[] = {
      {"Kepstamp.log", kSymbolic}, {"Kepstamp.log", kDangling},
      {"KEPSTAMP.LOG", kSymbolic},  // found case-blind, refused all the same
      {"Kepstamp.log", kHard},     {"KEPSTAMP.LOG", kHard},
      {"Kepstamp.run", kSymbolic}, {"Kepstamp.run", kDangling},
      {"Kepstamp.run", kHard},
  };
  for (const Case& c : cases) {
    const char* kinds[] = {"symbolic link", "dangling link", "hard link"};
    SCOPED_TRACE(c.name + " " + kinds[c.link]);
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    const std::string victim = c.link == kDangling ? "created" : "victim";
    elsewhere_.Write("victim", "precious\n", 0600);
    ::unlink(elsewhere_.PathOf("created").c_str());
    if (c.link == kHard) {
      ASSERT_EQ(
          ::link(elsewhere_.PathOf(victim).c_str(), dir.PathOf(c.name).c_str()),
          0);
    } else {
      ASSERT_EQ(::symlink(elsewhere_.PathOf(victim).c_str(),
                          dir.PathOf(c.name).c_str()),
                0);
    }
    const bool log_link = c.name != "Kepstamp.run";

    RunResult result = RunKepstamp(dir, {"SALES"});
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, Report("Path/File access error",
                                 log_link ? "0004:0010" : "0005:0010"));
    EXPECT_EQ(dir.Read("SALE0195.001"), "ledger\n");
    if (log_link) {
      EXPECT_FALSE(dir.Exists("Kepstamp.run"));
    } else {
      EXPECT_EQ(dir.Read("Kepstamp.log"), kLine);
    }
    EXPECT_EQ(elsewhere_.Read("victim"), "precious\n");
    EXPECT_FALSE(elsewhere_.Exists("created"));
  }
}

// The wait is measured on the monotonic clock: about ten seconds whatever
// the wall clock does (it stands still here) and however long the pauses
// take on a busy machine; the rest of the run takes what a run without the
// lock takes.
TEST_F(Hostile, AHeldLogLockEndsWith70AfterAboutTenSeconds) {
  if (UnderWrapper()) GTEST_SKIP() << "timing needs the bare run";
  dir_.Write("Kepstamp.log", "old\r\n");
  auto timed = [this](const std::vector<std::string>& args, RunResult* result) {
    RunOptions options;  // the clock stands still, as in every run here
    options.timeout_seconds = 60;
    const auto start = std::chrono::steady_clock::now();
    *result = RunKepstamp(dir_, args, options);
    return std::chrono::steady_clock::now() - start;
  };
  RunResult preview;
  const auto baseline = timed({"SALES", "/P"}, &preview);
  EXPECT_EQ(preview.exit_code, 0);

  int held = ::open(dir_.PathOf("Kepstamp.log").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 2;  // a byte-range lock, as a file server takes one
  lock.l_len = 1;
  ASSERT_EQ(::fcntl(held, F_SETLK, &lock), 0);
  RunResult result;
  const auto waited = timed({"SALES"}, &result);
  ::close(held);

  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, Report("Permission denied", "0004:0020"));
  EXPECT_GE(waited, std::chrono::milliseconds(9'900));
  EXPECT_LE(waited, std::chrono::seconds(11) + 4 * baseline);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), "old\r\n");
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));
}

// The limit makes a write fail and sends SIGXFSZ, whose default ends the
// program: it must end that copy alone, as a full disk would.
TEST_F(Hostile, AFileSizeLimitFailsThatCopyOnlyAndLeavesNoTemporaryFile) {
  dir_.Write("SALES.001", std::string(2 << 20, 'b'));
  dir_.Write("SALES.002", "small\n");
  RunOptions options;
  options.file_size_limit_bytes = 1 << 20;
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.001 to SALE0195.001: File too large\n" +
                Report("Disk full", "0003:0010"));
  EXPECT_EQ(dir_.Read("SALE0195.002"), "small\n");
  // No temporary file, no log line, no marker.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"SALE0195.002", "SALES.001",
                                                   "SALES.002"}));
}

// A closed pipe sends SIGPIPE, whose default ends the program.
TEST_F(Hostile, OutputThatCannotBeWrittenEndsWith255AndNeverKillsTheRun) {
  struct Case {
    std::vector<std::string> args;
    OutputTo output;
  };
  const Case cases[] = {
      {{"--help"}, OutputTo::kFullDevice},
      {{"--help"}, OutputTo::kClosedPipe},
      {{"SALES", "/P"}, OutputTo::kFullDevice},
      {{"SALES", "/P"}, OutputTo::kClosedPipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.output == OutputTo::kFullDevice
                                       ? " >/dev/full"
                                       : " into a closed pipe"));
    RunOptions options;
    options.output = c.output;
    RunResult result = RunKepstamp(dir_, c.args, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 255);
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"SALES.001"}));
}

TEST_F(Hostile, ALostConsoleLineStopsNoWork) {
  // Each member is its own copy: the run says so, and that line is lost.
  dir_.Write("SALE0195.001", "ledger\n");
  RunOptions options;
  options.output = OutputTo::kFullDevice;
  RunResult result = RunKepstamp(dir_, {"SALE0195"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALE0195 was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
  EXPECT_TRUE(dir_.Exists("Kepstamp.run"));
}

// A run started without standard input, output and error (by a careless
// scheduler, or a daemon that closed them) gets them on /dev/null before it
// opens anything: otherwise the log would become its standard output, and
// console text written while it is open would go over the log's history.
// Memory that runs out with the log open makes just such text: the report.
// These runs read the real clock, daily sets copying on every day:
// libfaketime would take the lowest free descriptor for itself as it loads.
TEST_F(Hostile, StartedWithoutStandardDescriptorsTheLogNeverGetsConsoleText) {
  if (UnderWrapper() || KEPSTAMP_SANITIZED)
    GTEST_SKIP() << "the allocator is replaced in this build";
  const std::string history =
      "SALES was Copied to SS113094 on 11/30/94 at 11:58 PM\r\n"
      "SALES was Copied to SS123194 on 12/31/94 at 11:58 PM\r\n";
  dir_.Write("Kepstamp.log", history);
  RunOptions options;
  options.fake_time = "";
  options.closed = StartClosed::kInputOutputAndError;
  options.preload = {KEPSTAMP_MALLOC_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_MALLOC_AFTER=Kepstamp.log"};
  RunResult result = RunKepstamp(dir_, {"SALES", "/D"}, options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(dir_.Read("Kepstamp.log"), history);
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));
}

// A console line meant for a standard output that was closed is lost like
// one that could not be written, though it went to /dev/null; a run that
// has nothing to say ends well.
TEST_F(Hostile, ALineForAClosedStandardOutputIsLost) {
  struct Case {
    std::vector<std::string> args;
    StartClosed closed;
    int exit_code;
  };
  const Case cases[] = {
      {{"SALES", "/P"}, StartClosed::kOutput, 255},
      {{"SALES", "/P"}, StartClosed::kInputOutputAndError, 255},
      {{"--help"}, StartClosed::kOutput, 255},
      {{"SALES", "/P"}, StartClosed::kNothing, 0},
      {{"SALES", "/D"}, StartClosed::kInputOutputAndError, 0},
  };
  for (const Case& c : cases) {
    // valgrind takes a closed standard error for its own messages.
    if (UnderWrapper() && c.closed == StartClosed::kInputOutputAndError)
      continue;
    SCOPED_TRACE(c.args.back() + " closed " +
                 std::to_string(static_cast<int>(c.closed)));
    RunOptions options;
    options.fake_time = "";
    options.closed = c.closed;
    RunResult result = RunKepstamp(dir_, c.args, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, c.exit_code);
    if (c.args.back() == "/D") {
      EXPECT_EQ(dir_.Read("Kepstamp.log").rfind("SALES was Copied to ", 0), 0u);
    }
  }
}

// No large buffer lives on the stack: every kind of run works with the
// 32 KiB stack that small tools are content with.
TEST_F(Hostile, ARunNeedsNoMoreThanA32KiBStack) {
  if (UnderWrapper() || KEPSTAMP_SANITIZED)
    GTEST_SKIP() << "a wrapper or the sanitizers need a larger stack";
  dir_.Write("SALES.002", std::string(3 << 20, 's'));  // copied in pieces
  RunOptions options;
  options.stack_limit_bytes = 32 * 1024;
  for (const char* option : {"/P", "/M"}) {
    SCOPED_TRACE(option);
    RunResult result = RunKepstamp(dir_, {"SALES", option}, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 0);
  }
  EXPECT_EQ(dir_.Read("SALE0195.002"), std::string(3 << 20, 's'));
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);

  // The next morning, with the log gone, the catch-up of the last period
  // end, whose copy went missing too.
  ::unlink(dir_.PathOf("SALE0195.002").c_str());
  ::unlink(dir_.PathOf("Kepstamp.log").c_str());
  dir_.SetModified("SALES.002", 790560000);  // 20 January 1995
  options.fake_time = "1995-02-01 09:15:00";
  RunResult result = RunKepstamp(dir_, {"SALES", "/C"}, options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE0195.002"), std::string(3 << 20, 's'));
}

TEST_F(Hostile, TheTidyUpRemovesOnlyThisProgramsAbandonedFiles) {
  elsewhere_.Write("victim", "precious\n");
  struct Case {
    std::string name;
    std::string content;
    bool removed;
  };
  std::vector<Case> cases = {
      {".kepstamp-Ab3dE9.tmp", "", true},  // killed before its first byte
      {".kepstamp-Qw4rT7.tmp", "half a copy", true},
      {".kepstamp-Zx9cV2.tmp", "a living run's copy", false},  // locked below
      {".kepstamp-my.txt", "the user's notes", false},         // not the form
      {".kepstamp-config", "the user's settings", false},
      {".kepstamp-notes", "", false},
      {".kepstamp-Qw4rT7", "", false},
      {".kepstamp-link01.tmp", "", false},  // a link
      {".kepstamp-dir001.tmp", "", false},  // a directory
  };
  if (RunningAsRoot())
    cases.push_back({".kepstamp-other1.tmp", "another user's file", false});
  for (const Case& c : cases) dir_.Write(c.name, c.content, 0600);
  ::unlink(dir_.PathOf(".kepstamp-link01.tmp").c_str());
  ASSERT_EQ(::symlink(elsewhere_.PathOf("victim").c_str(),
                      dir_.PathOf(".kepstamp-link01.tmp").c_str()),
            0);
  ::unlink(dir_.PathOf(".kepstamp-dir001.tmp").c_str());
  ASSERT_EQ(::mkdir(dir_.PathOf(".kepstamp-dir001.tmp").c_str(), 0700), 0);
  if (RunningAsRoot()) {
    ASSERT_EQ(
        ::chown(dir_.PathOf(".kepstamp-other1.tmp").c_str(), kNobody, kNobody),
        0);
  }
  int living = ::open(dir_.PathOf(".kepstamp-Zx9cV2.tmp").c_str(), O_RDONLY);
  ASSERT_GE(living, 0);
  ASSERT_EQ(::flock(living, LOCK_EX), 0);

  RunResult result = RunKepstamp(dir_, {"SALES"});
  ::close(living);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
  for (const Case& c : cases)
    EXPECT_EQ(dir_.Exists(c.name), !c.removed) << c.name;
  EXPECT_EQ(dir_.Read(".kepstamp-my.txt"), "the user's notes");
  EXPECT_EQ(elsewhere_.Read("victim"), "precious\n");
}

}  // namespace
}  // namespace kepstamp::e2e
