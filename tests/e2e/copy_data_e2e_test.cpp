// The data of a copy, and the failure numbers of a copy that cannot be
// made: sparse members stay sparse, a member is copied at its size at open,
// and each reason a copy fails for has its own number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

class CopyData : public RunTest {};

// A file of a length with data only at some offsets: the rest is holes.
struct SparseFile {
  const char* name;
  off_t length;
  std::vector<std::pair<off_t, std::string>> data;
};

void WriteSparse(const TempDir& dir, const SparseFile& file) {
  int fd = ::open(dir.PathOf(file.name).c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, file.length), 0);
  for (const auto& [offset, bytes] : file.data)
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset),
              static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::close(fd), 0);
}

// Whether two files hold the same bytes, read in pieces.
bool SameContent(const std::string& a, const std::string& b) {
  int fa = ::open(a.c_str(), O_RDONLY), fb = ::open(b.c_str(), O_RDONLY);
  bool same = fa >= 0 && fb >= 0;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (same) {
    ssize_t ga = ::read(fa, ba.data(), ba.size());
    ssize_t gb = ::read(fb, bb.data(), bb.size());
    same = ga == gb && ga >= 0 &&
           std::equal(ba.begin(), ba.begin() + ga, bb.begin());
    if (ga <= 0) break;
  }
  ::close(fa);
  ::close(fb);
  return same;
}

TEST_F(CopyData, SparseMembersStaySparseWithTheirExactLength) {
  const off_t kMiB = off_t{1} << 20;
  const SparseFile members[] = {
      // Eight bytes of data in 256 MiB: holes before and after them.
      {"SALES.001", 256 * kMiB, {{100 * kMiB, "8 bytes!"}}},
      {"SALES.002", 1 * kMiB, {}},  // nothing but a hole
      {"SALES.003",
       64 * kMiB,
       {{0, std::string(4096, 'a')},
        {64 * kMiB - 4096, std::string(4096, 'z')}}},
  };
  for (const SparseFile& member : members) WriteSparse(dir_, member);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  for (const SparseFile& member : members) {
    std::string copy = "SALE0195." + std::string(member.name).substr(6);
    struct stat status {};
    ASSERT_EQ(::stat(dir_.PathOf(copy).c_str(), &status), 0) << copy;
    EXPECT_EQ(status.st_size, member.length) << copy;
    EXPECT_LE(status.st_blocks * 512, 64 * 1024) << copy << " is not sparse";
    EXPECT_TRUE(SameContent(dir_.PathOf(copy), dir_.PathOf(member.name)))
        << copy;
  }
}

// A member written to while it is copied is copied again, whole as it is
// then; the first copy, of a length that is no longer the member's, is not
// kept.
TEST_F(CopyData, MemberAppendedToWhileCopiedIsCopiedAgainWhole) {
  for (std::string content : {"", "12345"}) {
    TempDir dir;
    dir.Write("SALES.001", content);
    RunOptions options;
    options.preload = {KEPSTAMP_APPEND_SHIM};
    options.extra_environment = {"KEPSTAMP_TEST_APPEND=SALES.001"};
    RunResult result = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_EQ(result.exit_code, 0) << content;
    // Appended once the program looks at the data, if it does.
    const std::string member = dir.Read("SALES.001");
    EXPECT_TRUE(member == content || member == content + "appended\n")
        << member;
    EXPECT_EQ(dir.Read("SALE0195.001"), member);
  }
}

// Never padded with zeros to the length it had at open, never cut short:
// copied again as it is now.
TEST_F(CopyData, AMemberCutWhileCopiedIsCopiedAgainAsItIsNow) {
  // Data, then a hole to the end: the file is cut before its data is read.
  const int fd = ::open(dir_.PathOf("SALES.001").c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "ledger", 6, 0), 6);
  ASSERT_EQ(::ftruncate(fd, 1 << 20), 0);
  ::close(fd);
  RunOptions options;
  options.preload = {KEPSTAMP_APPEND_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_APPEND=SALES.001",
                               "KEPSTAMP_TEST_CUT_TO=3"};
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "led");
}

const char kFailedCopy[] = "Cannot copy SALES.001 to SALE0195.001: ";

// The preview's lines of a set of one member copied as SALE0195.
std::string PreviewOfOneCopy(const std::string& member,
                             const std::string& target) {
  return "File set: SALES, monthly\n"
         "Today: 01/31/95, closes the period: copies as SALE0195\n"
         "Members:\n"
         "  " +
         member + " -> " + target +
         "\n"
         "Log line: SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\n";
}

// The preview lists the name that does not fit and exits 1; the run then
// fails on it as it said.
TEST_F(CopyData, TargetNameTooLongIsBadFileName) {
  // The member's name fits; its target, three characters longer, does not.
  const std::string extension = "001" + std::string(246, 'x');
  const std::string member = "SALES." + extension;
  const std::string target = "SALE0195." + extension;
  dir_.Write(member, "data\n");
  RunResult preview = RunKepstamp(dir_, {"SALES", "/P"});
  EXPECT_EQ(preview.exit_code, 1);
  EXPECT_EQ(preview.out, PreviewOfOneCopy(member, target) + "Problems:\n  " +
                             target + " cannot be made: File name too long\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{member});

  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, "Cannot copy " + member + " to " + target +
                            ": File name too long\n\nBad file name in module "
                            "KEPSTAMP at address 0003:0010\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{member});
}

TEST_F(CopyData, RemovedCurrentDirectoryIsPathNotFound) {
  RunOptions options;
  options.preload = {KEPSTAMP_GONE_DIRECTORY_SHIM};
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nPath not found in module KEPSTAMP at address 0002:0030\n");
}

// A file attribute that chattr sets (+i immutable, +a append-only), taken
// off again whatever the test does meanwhile, so that the directory can be
// removed.
class FileFlag {
 public:
  FileFlag(const std::string& path, char flag)
      : path_(path), flag_(std::string(1, flag)) {
    set_ = RunTool({"chattr", "+" + flag_, path_}).exit_code == 0;
  }
  ~FileFlag() {
    if (set_) {
      EXPECT_EQ(RunTool({"chattr", "-" + flag_, path_}).exit_code, 0);
    }
  }
  FileFlag(const FileFlag&) = delete;
  FileFlag& operator=(const FileFlag&) = delete;
  bool set() const { return set_; }

 private:
  std::string path_;
  std::string flag_;
  bool set_ = false;
};

// A target that the system keeps from being replaced: the preview lists it
// and exits 1, and the run then fails on it and leaves it as it was.
TEST_F(CopyData, TargetThatMayNotBeReplacedIsAnAccessError) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to set the scene";
  struct Case {
    const char* what;
    char flag;  // chattr's; 0 for another user's target in a sticky directory
    const char* problem;
  };
  const Case cases[] = {
      {"sticky directory", 0,
       "SALE0195.001 cannot be replaced: it is another user's, in a sticky "
       "directory"},
      {"immutable target", 'i',
       "SALE0195.001 cannot be replaced: it is "
       "immutable"},
      {"append-only target", 'a',
       "SALE0195.001 cannot be replaced: it is "
       "append-only"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    dir.Write("SALE0195.001", "an earlier copy\n");
    const std::string target = dir.PathOf("SALE0195.001");
    RunOptions options;
    std::optional<FileFlag> flag;
    if (c.flag != 0) {
      flag.emplace(target, c.flag);
      if (!flag->set())
        GTEST_SKIP() << "no chattr, or a file system without the flag";
    } else {
      options = AsNobody(dir);
      ASSERT_EQ(::chown(dir.path().c_str(), 0, 0), 0);
      ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
      ASSERT_EQ(::chown(target.c_str(), 0, 0), 0);
    }
    const Snapshot before = TakeSnapshot(dir);
    RunResult preview = RunKepstamp(dir, {"SALES", "/P"}, options);
    EXPECT_EQ(preview.exit_code, 1) << c.what;
    EXPECT_EQ(preview.out, PreviewOfOneCopy("SALES.001", "SALE0195.001") +
                               "Problems:\n  " + c.problem + "\n")
        << c.what;
    EXPECT_EQ(TakeSnapshot(dir), before) << c.what;

    RunResult result = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(result.out, std::string(kFailedCopy) +
                              "Operation not permitted\n\nPath/File access "
                              "error in module KEPSTAMP at address 0003:0010\n")
        << c.what;
    EXPECT_EQ(dir.Read("SALE0195.001"), "an earlier copy\n") << c.what;
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"SALE0195.001", "SALES.001"}))
        << c.what;
  }
}

}  // namespace
}  // namespace kepstamp::e2e
