// The activity log and the run marker, as the real binary leaves them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
const std::string kCtrlZ(1, '\x1a');

class Records : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    dir_.Write("SALES.001", "ledger\n");
  }
};

TEST_F(Records, TheLineGoesAtTheEndOrOverTheFirstCtrlZNearIt) {
  const std::string old_lines =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  const std::string far_back = kCtrlZ + std::string(200, 'x');
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {old_lines, old_lines + kLine},
      {old_lines + kCtrlZ, old_lines + kLine},
      {kCtrlZ, kLine},
      // Bytes after the mark that the line does not reach stay.
      {old_lines + kCtrlZ + std::string(100, 'q'),
       old_lines + kLine + std::string(100 - (kLine.size() - 1), 'q')},
      {old_lines + kCtrlZ + "ab" + kCtrlZ, old_lines + kLine},
      // A mark further back than 128 bytes is just data: the window's first
      // byte is 128 bytes from the end, the byte before it 129.
      {far_back, far_back + kLine},
      {kCtrlZ + std::string(127, 'q'),
       kLine + std::string(127 - (kLine.size() - 1), 'q')},
      {kCtrlZ + std::string(128, 'q'), kCtrlZ + std::string(128, 'q') + kLine},
      {"no line end", "no line end" + kLine},
  };
  for (const Case& c : cases) {
    dir_.Write("Kepstamp.log", c.before);
    RunResult result = RunKepstamp(dir_, {"SALES"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(dir_.Read("Kepstamp.log"), c.after) << c.before.size();
  }
}

TEST_F(Records, MarkerIsEmptiedAndALogInAnyCaseIsTheLog) {
  dir_.Write("KEPSTAMP.LOG", "DOS line\r\n" + kCtrlZ);
  dir_.Write("KEPSTAMP.RUN", "left from before");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"KEPSTAMP.LOG", "KEPSTAMP.RUN",
                                      "SALE0195.001", "SALES.001"}));
  EXPECT_EQ(dir_.Read("KEPSTAMP.LOG"), "DOS line\r\n" + kLine);
  EXPECT_EQ(dir_.Read("KEPSTAMP.RUN"), "");
}

// A record file that cannot be written fails the run after the copies; a
// failed log leaves the marker as it was.
TEST_F(Records, ARecordFileThatCannotBeWrittenFailsAtItsOwnPoint) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    bool as_nobody;  // root ignores a read-only mode
    const char* point;
    std::optional<std::string> log, marker;  // none: absent
  };
  auto directory = [](const char* name) {
    return [name](const TempDir& dir) {
      ASSERT_EQ(::mkdir(dir.PathOf(name).c_str(), 0755), 0);
    };
  };
  const Case cases[] = {
      {"a read-only log",
       [](const TempDir& dir) {
         dir.Write("Kepstamp.log", "old\r\n", 0444);
         dir.Write("Kepstamp.run", "marker", 0644);
       },
       true, "0004:0010", "old\r\n", "marker"},
      {"a directory named like the log", directory("Kepstamp.log"), false,
       "0004:0010", std::nullopt, std::nullopt},
      {"a read-only marker",
       [](const TempDir& dir) { dir.Write("Kepstamp.run", "", 0444); }, true,
       "0005:0010", kLine, ""},
      {"a directory named like the marker", directory("Kepstamp.run"), false,
       "0005:0010", kLine, std::nullopt},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    c.make(dir);
    RunOptions options;
    if (c.as_nobody) options = AsNobody(dir);
    RunResult result = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(result.out,
              std::string("\nPath/File access error in module KEPSTAMP at "
                          "address ") +
                  c.point + "\n")
        << c.what;
    EXPECT_EQ(dir.Read("SALE0195.001"), "ledger\n") << c.what;
    auto content = [&dir](const char* name) -> std::optional<std::string> {
      struct stat status {};
      if (::stat(dir.PathOf(name).c_str(), &status) != 0 ||
          !S_ISREG(status.st_mode))
        return std::nullopt;
      return dir.Read(name);
    };
    EXPECT_EQ(content("Kepstamp.log"), c.log) << c.what;
    EXPECT_EQ(content("Kepstamp.run"), c.marker) << c.what;
  }
}

// The append-only flag (chattr +a) of a file, set by the test and taken off
// again before the file is removed. set() is false where it cannot be set:
// the file system has no such flag, or the test is not root.
class AppendOnlyFlag {
 public:
  explicit AppendOnlyFlag(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    set_ = fd_ >= 0 && Change(true);
  }
  ~AppendOnlyFlag() {
    if (set_) {
      EXPECT_TRUE(Change(false)) << "the append-only flag stayed";
    }
    if (fd_ >= 0) ::close(fd_);
  }
  AppendOnlyFlag(const AppendOnlyFlag&) = delete;
  AppendOnlyFlag& operator=(const AppendOnlyFlag&) = delete;
  bool set() const { return set_; }

 private:
  bool Change(bool on) {
    int flags = 0;
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }

  int fd_;
  bool set_ = false;
};

// A log kept append-only, as an audit trail is, takes its line at the end;
// one whose line belongs over a Ctrl-Z near its end cannot take it there,
// and is refused like a read-only log.
TEST_F(Records, AnAppendOnlyLogTakesItsLineAtTheEndOrIsRefused) {
  const std::string old_lines =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  const std::string far_back = kCtrlZ + std::string(200, 'x');
  struct Case {
    std::string before;
    bool logged;
  };
  const Case cases[] = {
      {old_lines, true},
      {"", true},
      {far_back, true},  // a mark further back than 128 bytes is just data
      {old_lines + kCtrlZ, false},
      {old_lines + kCtrlZ + "ab", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.size());
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    dir.Write("Kepstamp.log", c.before);
    dir.Write("Kepstamp.run", "marker");
    AppendOnlyFlag flag(dir.PathOf("Kepstamp.log"));
    if (!flag.set())
      GTEST_SKIP() << "the append-only flag cannot be set here (needs root "
                      "and a file system that has it)";
    // The log is appended to, which it allows: no problem to list. (Where
    // the end-of-file rule puts the line cannot be known without reading
    // what the run reads under its lock.)
    EXPECT_EQ(RunKepstamp(dir, {"SALES", "/P"}).exit_code, 0);
    RunResult result = RunKepstamp(dir, {"SALES"});
    EXPECT_EQ(dir.Read("SALE0195.001"), "ledger\n");
    if (c.logged) {
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(dir.Read("Kepstamp.log"), c.before + kLine);
      EXPECT_EQ(dir.Read("Kepstamp.run"), "");
    } else {
      EXPECT_EQ(result.exit_code, 255);
      EXPECT_EQ(result.out,
                "\nPath/File access error in module KEPSTAMP at address "
                "0004:0010\n");
      EXPECT_EQ(dir.Read("Kepstamp.log"), c.before);
      EXPECT_EQ(dir.Read("Kepstamp.run"), "marker");
    }
  }
}

// The marker is cut, which an append-only file refuses even to root: the
// preview lists it, and the run then fails on it after the log's line.
TEST_F(Records, AnAppendOnlyMarkerIsListedAndRefused) {
  dir_.Write("SALES.001", "ledger\n");
  dir_.Write("Kepstamp.run", "marker");
  AppendOnlyFlag flag(dir_.PathOf("Kepstamp.run"));
  if (!flag.set())
    GTEST_SKIP() << "the append-only flag cannot be set here (needs root "
                    "and a file system that has it)";
  RunResult preview = RunKepstamp(dir_, {"SALES", "/P"});
  EXPECT_EQ(preview.exit_code, 1);
  EXPECT_NE(preview.out.find("Problems:\n  Kepstamp.run cannot be written: it "
                             "is append-only\n"),
            std::string::npos)
      << preview.out;
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nPath/File access error in module KEPSTAMP at address "
            "0005:0010\n");
  EXPECT_EQ(dir_.Read("Kepstamp.run"), "marker");
}

TEST_F(Records, NoTemporaryFileIsLeftBehind) {
  dir_.Write("SALES.002", std::string(3 << 20, 'z'));
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  for (const std::string& name : Names(dir_))
    EXPECT_NE(name.front(), '.') << name;
  EXPECT_EQ(dir_.Read("SALE0195.002"), std::string(3 << 20, 'z'));
}

}  // namespace
}  // namespace kepstamp::e2e
