// The file set and its copies, made by the real binary on a period end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// Checks which files of a directory belong to a set, what their copies are called, and what a run
// leaves behind when a file cannot or need not be copied. Each test lays out files, runs the
// binary at a period end, mostly that of January 1995, and inspects the directory afterwards. A
// copy takes the period's name, here SALE0195, and keeps the member's own extension. The log line
// and Kepstamp.run are expected even when the set is empty, but not after a copy has failed.
const char kJanuaryLine[] =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

class Copies : public RunTest {};

TEST_F(Copies, TheRoadOfOneRun) {
  dir_.Write("SALES.001", "ledger 1995\n");
  dir_.Write("SALES.BAK", "backup\n");
  dir_.Write("SALES.USE", "users\n");
  // A time in mid-January 1995, well before the run's clock, so that the same time on the copy can
  // only have come from the member.
  dir_.SetModified("SALES.001", 790000000);
  dir_.SetModified("SALES.USE", 790000000);
  RunResult result = RunKepstamp(dir_, {"SALES", "/M"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  // The whole listing is compared, so a copy of SALES.BAK or a leftover file would fail here too.
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "SALE0195.001", "SALE0195.USE",
                                      "SALES.001", "SALES.BAK", "SALES.USE"}));
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger 1995\n");
  EXPECT_EQ(dir_.Read("SALE0195.USE"), "users\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kJanuaryLine);
  EXPECT_EQ(dir_.Read("Kepstamp.run"), "");
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"].mtime_seconds, 790000000);

  // The same call on 30 January writes nothing.
  TempDir quiet;
  quiet.Write("SALES.001", "ledger 1995\n");
  const Snapshot before = TakeSnapshot(quiet);
  RunOptions thirtieth;
  thirtieth.fake_time = "1995-01-30 23:58:00";
  RunResult nothing = RunKepstamp(quiet, {"SALES", "/M"}, thirtieth);
  EXPECT_EQ(nothing.exit_code, 0);
  EXPECT_EQ(nothing.out, "");
  EXPECT_EQ(TakeSnapshot(quiet), before);
}

// The name before the dot must be the whole set name in any case, which rules out SALESMAN and
// XSALES. Of the extensions, 001, 012, 2024, LOG and use qualify, while 1, 12A, A12 and BAK do
// not, nor does SALES with no extension.
TEST_F(Copies, QualificationAndTargetNames) {
  const char* members[] = {
      "SALES.001", "SALES.BAK",  "SALES.003",    "SALES.012",
      "SALES.LOG", "SALES.1",    "SALES.999",    "SALES.000",
      "SALES.12A", "SALES.A12",  "sales.use",    "Sales.007",
      "SALES",     "SALES.2024", "SALESMAN.001", "XSALES.001"};
  // Each file holds its own name, so a copy's content tells which member it was made from.
  for (const char* name : members) dir_.Write(name, std::string(name) + "\n");
  RunResult result = RunKepstamp(dir_, {"sales"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  // The extension keeps its case: sales.use becomes SALE0195.use.
  const std::pair<const char*, const char*> copies[] = {
      {"SALE0195.001", "SALES.001"},   {"SALE0195.003", "SALES.003"},
      {"SALE0195.012", "SALES.012"},   {"SALE0195.LOG", "SALES.LOG"},
      {"SALE0195.999", "SALES.999"},   {"SALE0195.000", "SALES.000"},
      {"SALE0195.use", "sales.use"},   {"SALE0195.007", "Sales.007"},
      {"SALE0195.2024", "SALES.2024"},
  };
  // Looks only at the copies that are expected; the count below catches one made of any of the
  // other seven files.
  for (const auto& [target, source] : copies)
    EXPECT_EQ(dir_.Read(target), std::string(source) + "\n") << target;
  // Sixteen members, nine copies, the two record files.
  EXPECT_EQ(Names(dir_).size(), 16u + 9u + 2u);
}

// With no dot, 123 serves as both the set name and the extension. The daily name is made of 1 and
// 3, then 013195, and .123 is added to it. SALES above, also without a dot, is not copied because
// its whole name does not qualify.
TEST_F(Copies, MemberWithoutExtensionIsJudgedByItsWholeName) {
  dir_.Write("123", "numbers\n");
  RunResult result = RunKepstamp(dir_, {"123", "/D"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("13013195.123"), "numbers\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "123 was Copied to 13013195 on 01/31/95 at 11:58 PM\r\n");
}

// OTHER.001 has an extension that qualifies but belongs to another set, so the set SALES is empty.
TEST_F(Copies, EmptyFileSetOnAPeriodEndStillLogsAndMarks) {
  dir_.Write("OTHER.001", "x");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "OTHER.001"}));
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kJanuaryLine);
}

TEST_F(Copies, ExistingTargetIsReplacedWithModeAndTimeOfTheMember) {
  dir_.Write("SALES.001", "new content\n", 0640);
  dir_.SetModified("SALES.001", 791000000);
  // Longer than the new content and with another mode, so a tail of old bytes or a mode kept from
  // the old target would show.
  dir_.Write("SALE0195.001", "an older and longer copy\n", 0600);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"].content, "new content\n");
  EXPECT_EQ(after["SALE0195.001"].mode & 07777, 0640u);
  EXPECT_EQ(after["SALE0195.001"].mtime_seconds, 791000000);
  EXPECT_EQ(after["SALE0195.001"].mtime_nanoseconds, 0);
}

// The monthly name of the set SALE0195 is SALE0195 again: its first four letters, then 01 and 95.
// The member must keep its content and times, and the run still counts as done: it exits with 0
// and logs its line.
TEST_F(Copies, MemberThatIsItsOwnTargetIsLeftIntact) {
  dir_.Write("SALE0195.001", "keep me\n");
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result = RunKepstamp(dir_, {"SALE0195"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "File cannot be copied onto itself\n");
  Snapshot after = TakeSnapshot(dir_);
  EXPECT_EQ(after["SALE0195.001"], before.at("SALE0195.001"));
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALE0195 was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
}

TEST_F(Copies, TargetThatIsALinkIsReplacedNotFollowed) {
  dir_.Write("SALES.001", "ledger\n");
  dir_.Write("elsewhere", "not to be touched\n");
  ASSERT_EQ(::symlink("elsewhere", dir_.PathOf("SALE0195.001").c_str()), 0);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  Snapshot after = TakeSnapshot(dir_);
  // A regular file now stands where the link was. Had the link been followed, the ledger would
  // have ended up in elsewhere.
  EXPECT_EQ(after["SALE0195.001"].kind, 'f');
  EXPECT_EQ(after["SALE0195.001"].content, "ledger\n");
  EXPECT_EQ(after["elsewhere"].content, "not to be touched\n");
}

TEST_F(Copies, OnlyRegularFilesAreMembersNotLinksToThem) {
  dir_.Write("data", "linked ledger\n");
  ASSERT_EQ(::symlink("data", dir_.PathOf("SALES.001").c_str()), 0);
  ASSERT_EQ(::symlink("missing", dir_.PathOf("SALES.002").c_str()), 0);
  ASSERT_EQ(::mkdir(dir_.PathOf("SALES.003").c_str(), 0755), 0);
  // Opening a FIFO to read blocks until a writer comes, and none does here. The short timeout
  // turns such a hang into a failure of this test.
  ASSERT_EQ(::mkfifo(dir_.PathOf("SALES.004").c_str(), 0644), 0);
  RunOptions options;
  options.timeout_seconds = 10;
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(dir_.Exists("SALE0195.001"));
  EXPECT_FALSE(dir_.Exists("SALE0195.002"));
  EXPECT_FALSE(dir_.Exists("SALE0195.003"));
  EXPECT_FALSE(dir_.Exists("SALE0195.004"));
}

// One failed copy does not stop the others: SALES.003 is still copied, and the error that ends the
// run comes after the line naming the member.
TEST_F(Copies, UnreadableMemberIsNamedOthersCopiedNothingLogged) {
  dir_.Write("SALES.001", "first\n");
  dir_.Write("SALES.002", "secret\n", 0000);
  dir_.Write("SALES.003", "third\n");
  // Root may read a file whatever its mode, so the run needs a user whom mode 0000 keeps out.
  RunResult result = RunKepstamp(dir_, {"SALES"}, AsNobody(dir_));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"
            "\nPath/File access error in module KEPSTAMP at address "
            "0003:0010\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "first\n");
  EXPECT_EQ(dir_.Read("SALE0195.003"), "third\n");
  // Neither Kepstamp.log nor Kepstamp.run is there, so the period is not recorded as copied.
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"SALE0195.001", "SALE0195.003",
                                      "SALES.001", "SALES.002", "SALES.003"}));
}

}  // namespace
}  // namespace kepstamp::e2e
