// The immutable and append-only flags, read from a file's attributes and
// from its inode's flags alike, on real files; the flags are root's to set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/posix/file_flags.h"
#include "tests/unit/in_temporary_directory.h"

namespace kepstamp {
namespace {

class PosixFileFlags : public testing::InTemporaryDirectory {
 protected:
  // Sets or clears a flag on the file; false where that is not allowed.
  static bool Change(const char* name, int flag, bool on) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool changed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    changed = changed && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return changed;
  }
};

TEST_F(PosixFileFlags, EachFlagIsReadBothWays) {
  std::ofstream("plain") << "data";
  ASSERT_EQ(::symlink("plain", "link"), 0);
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  // A link is never followed, and a FIFO never waited for.
  for (const char* name : {"plain", "link", "fifo", "absent"}) {
    EXPECT_EQ(KeepingFlagOf(name), KeepingFlag::kNone) << name;
    EXPECT_EQ(KeepingFlagFromInodeFlags(name), KeepingFlag::kNone) << name;
  }
  struct Case {
    int flag;
    KeepingFlag read;
  };
  for (const Case& c : {Case{FS_IMMUTABLE_FL, KeepingFlag::kImmutable},
                        Case{FS_APPEND_FL, KeepingFlag::kAppendOnly}}) {
    if (!Change("plain", c.flag, true))
      GTEST_SKIP() << "the flags cannot be set here (not root, or a file "
                      "system without them)";
    const KeepingFlag read = KeepingFlagOf("plain");
    const KeepingFlag from_inode = KeepingFlagFromInodeFlags("plain");
    EXPECT_EQ(KeepingFlagOf("link"), KeepingFlag::kNone);
    ASSERT_TRUE(Change("plain", c.flag, false));
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(from_inode, c.read);
  }
}

}  // namespace
}  // namespace kepstamp
