// Opening a regular file of the current directory: every other kind of
// entry is refused without being opened, and a file is created only anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/posix/regular_file.h"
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
      UniqueFd file;
      struct stat status {};
      EXPECT_EQ(OpenRegularFile(name, access, &file, &status), kNotRegularFile)
          << name;
      EXPECT_FALSE(file.valid()) << name;
    }
  }
  EXPECT_EQ(Read("plain"), "plain\n");

  UniqueFd missing;
  struct stat status {};
  EXPECT_EQ(OpenRegularFile("missing", O_RDONLY, &missing, &status), ENOENT);
  EXPECT_FALSE(missing.valid());

  UniqueFd plain;
  ASSERT_EQ(OpenRegularFile("plain", O_RDONLY, &plain, &status), 0);
  ASSERT_TRUE(plain.valid());
  EXPECT_EQ(status.st_size, 6);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  char byte = 0;
  EXPECT_EQ(::read(plain.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 'p');
  EXPECT_EQ(::write(plain.get(), "x", 1), -1);  // opened read-only
  EXPECT_EQ(::fcntl(plain.get(), F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDONLY);
}

// A member is opened once to be read, by an open that cannot block on
// whatever is put in its place.
TEST_F(RegularFile, AFileToReadIsOpenedAsItselfAndNothingElseIs) {
  std::ofstream("plain") << "plain\n";
  ASSERT_EQ(::symlink("plain", "link"), 0);
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  ASSERT_EQ(::mkdir("directory", 0755), 0);
  for (const char* name : {"link", "fifo", "directory"}) {
    UniqueFd file;
    struct stat status {};
    EXPECT_EQ(OpenRegularFileToRead(name, &file, &status), kNotRegularFile)
        << name;
    EXPECT_FALSE(file.valid()) << name;
  }
  UniqueFd missing;
  struct stat status {};
  EXPECT_EQ(OpenRegularFileToRead("missing", &missing, &status), ENOENT);

  UniqueFd plain;
  ASSERT_EQ(OpenRegularFileToRead("plain", &plain, &status), 0);
  EXPECT_EQ(status.st_size, 6);
  EXPECT_EQ(::fcntl(plain.get(), F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDONLY);
}

// A file under a lease (Samba's oplocks, an NFS server's delegation) is
// waited for until its holder lets go, as a plain open waits: the open that
// cannot block is refused at once there, and must not end the copy.
TEST_F(RegularFile, AFileUnderALeaseIsWaitedForNotRefused) {
  std::ofstream("leased") << "leased\n";
  UniqueFd holder(::open("leased", O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(holder.valid());
  // The holder is told of the break by SIGIO, which would end this test.
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGIO, &ignore, &before), 0);
  if (::fcntl(holder.get(), F_SETLEASE, F_WRLCK) != 0) {
    (void)::sigaction(SIGIO, &before, nullptr);
    GTEST_SKIP() << "no lease here: " << std::strerror(errno);
  }
  std::atomic<bool> opened{false};
  int answer = -2;
  UniqueFd file;
  struct stat status {};
  std::thread reader([&] {
    answer = OpenRegularFileToRead("leased", &file, &status);
    opened = true;
  });
  // The open waits however long the holder takes: it cannot come back
  // before the lease is given up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(opened);
  EXPECT_EQ(::fcntl(holder.get(), F_SETLEASE, F_UNLCK), 0);
  reader.join();
  (void)::sigaction(SIGIO, &before, nullptr);
  ASSERT_EQ(answer, 0);
  char data[8] = {};
  EXPECT_EQ(::read(file.get(), data, sizeof data), 7);
  EXPECT_EQ(std::string(data, 7), "leased\n");
}

TEST_F(RegularFile, CreatesAnAbsentFileAndCutsAnExistingOne) {
  UniqueFd made;
  struct stat status {};
  ASSERT_EQ(OpenRegularFile("new", O_WRONLY | O_CREAT, &made, &status, 0600),
            0);
  EXPECT_EQ(status.st_size, 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(::write(made.get(), "made\n", 5), 5);
  EXPECT_EQ(made.Close(), 0);
  EXPECT_EQ(Read("new"), "made\n");

  UniqueFd cut;
  ASSERT_EQ(
      OpenRegularFile("new", O_WRONLY | O_CREAT | O_TRUNC, &cut, &status, 0600),
      0);
  EXPECT_EQ(status.st_size, 0);
  EXPECT_EQ(cut.Close(), 0);
  EXPECT_EQ(Read("new"), "");
}

}  // namespace
}  // namespace kepstamp
