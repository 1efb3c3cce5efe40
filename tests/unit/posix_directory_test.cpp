// The removal of an old copy on POSIX, on real files: only the file looked
// at, a link itself, never a directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/host_system.h"
#include "tests/unit/in_temporary_directory.h"

namespace kepstamp {
namespace {

class PosixDirectoryTest : public testing::InTemporaryDirectory {
 protected:
  static void Write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  HostDirectory directory_;
};

TEST_F(PosixDirectoryTest, AnOldCopyIsRemovedOnlyAsItWasLookedAt) {
  Write("SS010195.001", "old");
  FileLook look;
  ASSERT_TRUE(directory_.LookAtFile("SS010195.001", &look).ok());
  EXPECT_EQ(look.kind, LookedKind::kRegular);
  // Another file under the name since the look: it stays.
  ASSERT_EQ(::rename("SS010195.001", "moved"), 0);
  Write("SS010195.001", "new data");
  bool removed = true;
  ASSERT_TRUE(directory_.RemoveFile("SS010195.001", look, &removed).ok());
  EXPECT_FALSE(removed);
  EXPECT_EQ(Read("SS010195.001"), "new data");
  // The same file, written to since: it stays too.
  ASSERT_TRUE(directory_.LookAtFile("moved", &look).ok());
  const timespec later[2] = {{0, UTIME_OMIT}, {look.modified + 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "moved", later, 0), 0);
  ASSERT_TRUE(directory_.RemoveFile("moved", look, &removed).ok());
  EXPECT_FALSE(removed);
  ASSERT_TRUE(directory_.LookAtFile("moved", &look).ok());
  ASSERT_TRUE(directory_.RemoveFile("moved", look, &removed).ok());
  EXPECT_TRUE(removed);
  EXPECT_NE(::access("moved", F_OK), 0);
  // Gone since the look: nothing to do.
  ASSERT_TRUE(directory_.RemoveFile("moved", look, &removed).ok());
  EXPECT_FALSE(removed);
}

TEST_F(PosixDirectoryTest, ALinkIsRemovedItselfAndADirectoryNever) {
  Write("target", "what the link names");
  ASSERT_EQ(::symlink("target", "SS010195.001"), 0);
  FileLook link;
  ASSERT_TRUE(directory_.LookAtFile("SS010195.001", &link).ok());
  EXPECT_EQ(link.kind, LookedKind::kLink);
  bool removed = false;
  ASSERT_TRUE(directory_.RemoveFile("SS010195.001", link, &removed).ok());
  EXPECT_TRUE(removed);
  EXPECT_EQ(Read("target"), "what the link names");

  ASSERT_EQ(::mkdir("SS010295.001", 0755), 0);
  FileLook folder;
  ASSERT_TRUE(directory_.LookAtFile("SS010295.001", &folder).ok());
  EXPECT_EQ(folder.kind, LookedKind::kOther);
  ASSERT_TRUE(directory_.RemoveFile("SS010295.001", folder, &removed).ok());
  EXPECT_FALSE(removed);
  struct stat status {};
  EXPECT_EQ(::stat("SS010295.001", &status), 0);
}

}  // namespace
}  // namespace kepstamp
