// A full disk: a small tmpfs mounted for the test and filled up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Writes to a new file until the file system has no room left.
void FillUp(const TempDir& dir, const std::string& name) {
  int fd = ::open(dir.PathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const char byte = 'f';
  while (::write(fd, &byte, 1) > 0) {
  }
  ::close(fd);
}

class FullDisk : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (!RunningAsRoot()) GTEST_SKIP() << "mounting a tmpfs needs root";
  }
};

TEST_F(FullDisk, CopyThatDoesNotFitLeavesTheEarlierTargetWhole) {
  TempDir disk(4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  disk.Write("SALES.001", std::string(3 << 20, 'n'));
  disk.Write("SALE0195.001", "the copy of December\n");
  disk.Write("SALES.002", "small\n");
  RunResult result = RunKepstamp(disk, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_NE(result.out.find("Cannot copy SALES.001 to SALE0195.001: No space "
                            "left on device\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.substr(result.out.find("\n\n") + 1),
            "\nDisk full in module KEPSTAMP at address 0003:0010\n");
  EXPECT_EQ(disk.Read("SALE0195.001"), "the copy of December\n");
  EXPECT_EQ(disk.Read("SALE0195.002"), "small\n");
  // No temporary file, no log line, no marker.
  EXPECT_EQ(Names(disk),
            (std::vector<std::string>{"SALE0195.001", "SALE0195.002",
                                      "SALES.001", "SALES.002"}));
}

TEST_F(FullDisk, LogLineThatDoesNotFitIsTakenBackAndTheMarkerLeftAlone) {
  TempDir disk(64 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  // Twenty bytes of the line still fit in the log's last page; the rest
  // would need a page the disk no longer has.
  const std::string old_log = std::string(4096 - 22, 'x') + "\r\n";
  disk.Write("Kepstamp.log", old_log);
  disk.Write("Kepstamp.run", "before");
  FillUp(disk, "filler");
  RunResult result = RunKepstamp(disk, {"SALES"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nDisk full in module KEPSTAMP at address 0004:0020\n");
  EXPECT_EQ(disk.Read("Kepstamp.log"), old_log);
  EXPECT_EQ(disk.Read("Kepstamp.run"), "before");
}

}  // namespace
}  // namespace kepstamp::e2e
