// Opening a regular file of the current directory: every other kind of
// entry is refused without being opened, and a file is created only anew.
#include "platform/posix_regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/unit/in_temporary_directory.h"

namespace kepstamp {
namespace {

class RegularFile : public testing::InTemporaryDirectory {};

TEST_F(RegularFile, OnlyARegularFileIsOpenedNeverWhatALinkNames) {
  std::ofstream("plain") << "plain\n";
  ASSERT_EQ(::symlink("plain", "link"), 0);
  ASSERT_EQ(::symlink("missing", "dangling"), 0);
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);  // opening it would block
  ASSERT_EQ(::mkdir("directory", 0755), 0);
  ASSERT_EQ(::symlink("/dev/zero", "device"), 0);
  for (const char* name : {"link", "dangling", "fifo", "directory", "device"}) {
    for (int access : {O_RDONLY, O_RDWR | O_CREAT}) {
      RegularFileOpen opened = OpenRegularFile(name, access);
      EXPECT_TRUE(opened.not_regular) << name;
      EXPECT_EQ(opened.fd, -1) << name;
      EXPECT_EQ(opened.error, 0) << name;
    }
  }
  EXPECT_EQ(Read("plain"), "plain\n");

  RegularFileOpen missing = OpenRegularFile("missing", O_RDONLY);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.fd, -1);
  EXPECT_FALSE(missing.not_regular);

  RegularFileOpen plain = OpenRegularFile("plain", O_RDONLY);
  ASSERT_GE(plain.fd, 0);
  EXPECT_EQ(plain.status.st_size, 6);
  EXPECT_TRUE(S_ISREG(plain.status.st_mode));
  char byte = 0;
  EXPECT_EQ(::read(plain.fd, &byte, 1), 1);
  EXPECT_EQ(byte, 'p');
  EXPECT_EQ(::write(plain.fd, "x", 1), -1);  // opened read-only
  EXPECT_EQ(::fcntl(plain.fd, F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDONLY);
  ::close(plain.fd);
}

TEST_F(RegularFile, CreatesAnAbsentFileAndCutsAnExistingOne) {
  RegularFileOpen made = OpenRegularFile("new", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(made.fd, 0) << made.error;
  EXPECT_EQ(made.status.st_size, 0);
  EXPECT_EQ(made.status.st_mode & 0777, 0600u);
  EXPECT_EQ(::write(made.fd, "made\n", 5), 5);
  ::close(made.fd);
  EXPECT_EQ(Read("new"), "made\n");

  RegularFileOpen cut =
      OpenRegularFile("new", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(cut.fd, 0) << cut.error;
  EXPECT_EQ(cut.status.st_size, 0);
  ::close(cut.fd);
  EXPECT_EQ(Read("new"), "");
}

}  // namespace
}  // namespace kepstamp
