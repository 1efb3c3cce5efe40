// The POSIX copy's conditions, on a real directory: a copy that may not
// replace, and a copy only from a member unchanged since a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "tests/unit/in_temporary_directory.h"

namespace kepstamp {
namespace {

class PosixCopy : public testing::InTemporaryDirectory {
 protected:
  static void Write(const std::string& name, const std::string& content,
                    std::time_t modified) {
    std::ofstream(name, std::ios::binary) << content;
    // A fraction of a second, which a copy keeps too.
    const timespec times[2] = {{modified, 123456789}, {modified, 123456789}};
    ::utimensat(AT_FDCWD, name.c_str(), times, 0);
  }
  static int EntryCount() {
    int count = 0;
    for (const char* name : {"SALES.001", "SALE0195.001"})
      count += ::access(name, F_OK) == 0;
    return count;
  }

  // A copy made and, when it waits, finished.
  CopyOutcome Copy(const CopyConditions& conditions) {
    std::unique_ptr<PendingCopy> pending;
    CopyAnswer answer =
        copier_.PrepareCopy("SALES.001", "SALE0195.001", conditions, &pending);
    if (answer.outcome != CopyOutcome::kPending) return answer.outcome;
    return pending->Finish().outcome;
  }

  HostCopier copier_;
  HostDirectory directory_;
};

TEST_F(PosixCopy, ACopyThatMayNotReplaceLeavesAnExistingTargetAlone) {
  Write("SALES.001", "new\n", 1000);
  Write("SALE0195.001", "there first\n", 2000);
  CopyConditions conditions;
  conditions.replace_target = false;
  EXPECT_EQ(Copy(conditions), CopyOutcome::kTargetExists);
  EXPECT_EQ(Read("SALE0195.001"), "there first\n");
  EXPECT_EQ(EntryCount(), 2);  // and no temporary file either
  std::vector<DirectoryEntry> all;
  EXPECT_TRUE(
      directory_.ListDirectory([](std::string_view) { return true; }, &all)
          .ok());
  EXPECT_EQ(all.size(), 2u);

  ASSERT_EQ(::unlink("SALE0195.001"), 0);
  EXPECT_EQ(Copy(conditions), CopyOutcome::kCopied);
  EXPECT_EQ(Read("SALE0195.001"), "new\n");
}

TEST_F(PosixCopy, ACopyFromAnUnchangedMemberOnly) {
  Write("SALES.001", "data\n", 5000);
  CopyConditions conditions;
  conditions.modified_before = 5000;
  EXPECT_EQ(Copy(conditions), CopyOutcome::kModifiedAfter);
  EXPECT_EQ(EntryCount(), 1);
  conditions.modified_before = 5001;
  EXPECT_EQ(Copy(conditions), CopyOutcome::kCopied);
  // The copy has its member's stamp, to the nanosecond: the catch-up tells
  // a copy made from the member as it is by it.
  FileStamp member;
  FileStamp copy;
  EXPECT_TRUE(directory_.ReadFileStamp("SALES.001", &member).ok());
  EXPECT_TRUE(directory_.ReadFileStamp("SALE0195.001", &copy).ok());
  EXPECT_EQ(copy.modified, 5000);
  EXPECT_EQ(copy.size, 5u);
  EXPECT_EQ(copy, member);
  SystemResult missing = directory_.ReadFileStamp("missing", &copy);
  EXPECT_EQ(missing.failure, kFileNotFound);
  EXPECT_EQ(missing.reason, "No such file or directory");
}

// A failed copy names its part: the member that cannot be read, or the
// copy that cannot be made in the directory.
TEST_F(PosixCopy, AFailedCopyNamesThePartThatFailed) {
  std::unique_ptr<PendingCopy> pending;
  const CopyAnswer gone = copier_.PrepareCopy("SALES.001", "SALE0195.001",
                                              CopyConditions{}, &pending);
  EXPECT_EQ(gone.outcome, CopyOutcome::kFailed);
  EXPECT_EQ(gone.failure.failure, kFileNotFound);
  EXPECT_EQ(gone.step, CopyStep::kReadMember);

  Write("SALES.001", "data\n", 5000);
  const CopyAnswer too_long =
      copier_.PrepareCopy("SALES.001", "SALE0195." + std::string(300, 'x'),
                          CopyConditions{}, &pending);
  EXPECT_EQ(too_long.outcome, CopyOutcome::kFailed);
  EXPECT_EQ(too_long.failure.failure, kBadFileName);
  EXPECT_EQ(too_long.step, CopyStep::kMakeCopy);
  EXPECT_EQ(EntryCount(), 1);
}

}  // namespace
}  // namespace kepstamp
