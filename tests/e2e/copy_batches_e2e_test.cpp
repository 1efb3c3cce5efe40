// Copies made in batches by the real binary: every member copied whatever
// the run's limit of open files, and the lines and the failure reported in
// the members' order however the failures of a batch come to light.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

class CopyBatches : public RunTestWithParam<std::size_t> {};

// Below, at and above the files a run needs beside its batch: a batch of
// one, a few, most of the 64.
TEST_P(CopyBatches, EveryMemberIsCopiedWithinALowLimitOfOpenFiles) {
  if (UnderWrapper())
    GTEST_SKIP() << "a wrapper such as valgrind needs open files of its own";
  std::vector<std::string> members;
  for (int i = 100; i < 300; ++i) {
    members.push_back("SALES." + std::to_string(i));
    dir_.Write(members.back(), "member " + std::to_string(i) + "\n");
  }
  RunOptions options;
  options.open_files_limit = GetParam();
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "");
  for (int i = 100; i < 300; ++i) {
    EXPECT_EQ(dir_.Read("SALE0195." + std::to_string(i)),
              "member " + std::to_string(i) + "\n");
  }
  EXPECT_EQ(Names(dir_).size(), 2 * members.size() + 2);  // and the records
}

INSTANTIATE_TEST_SUITE_P(Files, CopyBatches,
                         ::testing::Values(12u, 20u, 40u, 75u));

class Batches : public RunTest {};

// Members in the order the directory lists them: the first fails only
// once its copy is to take its name (its target is a directory), the third
// at once (it may not be read), all in one batch with copies made between
// and after them.
TEST_F(Batches, FailuresAreNamedInTheMembersOrderAndTheFirstIsReported) {
  for (const char* extension : {"001", "002", "003", "004", "005"})
    dir_.Write(std::string("SALES.") + extension, extension);
  const std::vector<std::string> members = NamesInListingOrder(dir_);
  ASSERT_EQ(members.size(), 5u);
  auto target = [](const std::string& member) {
    return "SALE0195" + member.substr(member.find('.'));
  };
  ASSERT_EQ(::mkdir(dir_.PathOf(target(members[0])).c_str(), 0755), 0);
  ASSERT_EQ(::chmod(dir_.PathOf(members[2]).c_str(), 0), 0);

  RunResult result = RunKepstamp(dir_, {"SALES"}, AsNobody(dir_));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy " + members[0] + " to " + target(members[0]) +
                ": Is a directory\n"
                "Cannot copy " +
                members[2] + " to " + target(members[2]) +
                ": Permission denied\n"
                "\nPath/File access error in module KEPSTAMP at address "
                "0003:0010\n");
  EXPECT_NE(result.err.find(target(members[0])), std::string::npos)
      << result.err;
  for (std::size_t i : {1u, 3u, 4u})
    EXPECT_EQ(dir_.Read(target(members[i])), members[i].substr(6));
  EXPECT_FALSE(dir_.Exists("Kepstamp.log"));
  for (const std::string& name : Names(dir_))
    EXPECT_NE(name.front(), '.') << "a temporary file is left: " << name;
}

}  // namespace
}  // namespace kepstamp::e2e
