// Files that are not what they seem: no permission, vanishing or growing
// members, entries that are not files, odd names and crowded directories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

class Files : public RunTest {};

TEST_F(Files, DirectoryThatIsNotWritableNamesEveryMemberAndLogsNothing) {
  dir_.Write("SALES.001", "one\n");
  dir_.Write("SALES.002", "two\n");
  RunOptions as_nobody = AsNobody(dir_);
  ::chmod(dir_.path().c_str(), 0555);
  const Snapshot before = TakeSnapshot(dir_);
  RunResult result = RunKepstamp(dir_, {"SALES"}, as_nobody);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_NE(result.out.find(
                "Cannot copy SALES.001 to SALE0195.001: Permission denied\n"),
            std::string::npos);
  EXPECT_NE(result.out.find(
                "Cannot copy SALES.002 to SALE0195.002: Permission denied\n"),
            std::string::npos);
  EXPECT_EQ(result.out.substr(result.out.find("\n\n") + 1),
            "\nPath/File access error in module KEPSTAMP at address "
            "0003:0010\n");
  EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(Files, MemberRemovedAfterTheListingIsAFailedCopy) {
  dir_.Write("SALES.001", "one\n");
  dir_.Write("SALES.002", "two\n");
  dir_.Write("SALES.003", "three\n");
  RunOptions options;
  options.preload = {KEPSTAMP_VANISH_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_VANISH=SALES.002"};
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.002 to SALE0195.002: No such file or "
            "directory\n\nFile not found in module KEPSTAMP at address "
            "0003:0010\n");
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"SALE0195.001", "SALE0195.003",
                                      "SALES.001", "SALES.003"}));
}

TEST_F(Files, MemoryRunningOutIsReportedAsSuch) {
  if (UnderWrapper() || KEPSTAMP_SANITIZED)
    GTEST_SKIP() << "the allocator is replaced in this build";
  RunOptions options;
  options.preload = {KEPSTAMP_MALLOC_SHIM};
  options.extra_environment = {"KEPSTAMP_TEST_MALLOC_LIMIT=200000"};
  // The command text alone needs more than the limit.
  const std::string word(100000, 'x');  // an argument may have 128 KiB
  RunResult result = RunKepstamp(dir_, {"SALES", word, word, word}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nOut of memory in module KEPSTAMP at address 0006:0010\n");
  EXPECT_EQ(result.err,
            "kepstamp: memory exhausted (Out of memory at 0006:0010)\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{});
}

// A member that changes while it is copied (a program still writing to it,
// a database rewriting it in place) is copied again from a fresh open, so
// that the copy is the member as it was at one moment; one that changes on
// every try gets no copy at all, never a torn one.
struct ChangeCase {
  const char* how;      // the change shim's KEPSTAMP_TEST_CHANGE_HOW
  const char* changes;  // how many times the member changes
  bool copied;
};

class ChangedWhileCopied : public RunTestWithParam<ChangeCase> {};

TEST_P(ChangedWhileCopied, IsCopiedAgainOrNotAtAllNeverTorn) {
  const ChangeCase& c = GetParam();
  // Several pieces long, each byte telling its offset apart.
  std::string member(20u << 20, '\0');
  for (std::size_t i = 0; i < member.size(); ++i)
    member[i] = static_cast<char>('a' + (i / 7) % 26);
  dir_.Write("SALES.001", member);
  dir_.SetModified("SALES.001", 790000000);  // long before the run
  dir_.Write("SALE0195.001", "the copy of an earlier run\n");
  RunOptions options;
  options.preload = {KEPSTAMP_CHANGE_SHIM};
  options.extra_environment = {
      "KEPSTAMP_TEST_CHANGE=SALES.001",
      std::string("KEPSTAMP_TEST_CHANGE_HOW=") + c.how,
      std::string("KEPSTAMP_TEST_CHANGES=") + c.changes};
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  const std::string now = dir_.Read("SALES.001");
  ASSERT_NE(now, member) << "the member did not change while it was copied";
  if (c.copied) {
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(dir_.Read("SALE0195.001") == now)
        << "the copy is not the member as it is now";
    EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
  } else {
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out,
              "Cannot copy SALES.001 to SALE0195.001: the member changed "
              "while it was copied\n"
              "\nPath/File access error in module KEPSTAMP at address "
              "0003:0010\n");
    EXPECT_EQ(dir_.Read("SALE0195.001"), "the copy of an earlier run\n");
    EXPECT_EQ(Names(dir_),
              (std::vector<std::string>{"SALE0195.001", "SALES.001"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedWhileCopied,
                         ::testing::Values(ChangeCase{"rewrite", "1", true},
                                           // Same size and modification
                                           // time: only the status-change
                                           // time tells.
                                           ChangeCase{"restamp", "1", true},
                                           ChangeCase{"grow", "1", true},
                                           ChangeCase{"rewrite", "2",
                                                      true},  // the third try
                                           ChangeCase{"rewrite", "3", false},
                                           ChangeCase{"grow", "64", false}),
                         [](const auto& instance) {
                           return std::string(instance.param.how) +
                                  instance.param.changes;
                         });

TEST_F(Files, EntriesThatAreNotFilesAreSkippedWithoutHanging) {
  ASSERT_EQ(::mkfifo(dir_.PathOf("SALES.001").c_str(), 0644), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socket_path = dir_.PathOf("SALES.002");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);
  ASSERT_EQ(::symlink("/dev/null", dir_.PathOf("SALES.003").c_str()), 0);
  ASSERT_EQ(::mkdir(dir_.PathOf("SALES.004").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("nowhere", dir_.PathOf("SALES.005").c_str()), 0);
  dir_.Write("SALES.006", "the only file\n");
  RunOptions options;
  options.timeout_seconds = 10;
  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  ::close(sock);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  for (std::string skipped : {"001", "002", "003", "004", "005"})
    EXPECT_FALSE(dir_.Exists("SALE0195." + skipped)) << skipped;
  EXPECT_EQ(dir_.Read("SALE0195.006"), "the only file\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

TEST_F(Files, OddNamesThatDosAllowsCopyLikeAnyOther) {
  struct Case {
    std::string name;
    std::string target;  // monthly, January 1995
  };
  const Case cases[] = {
      {"\xc3\x84RGER", "\xc3\x84RGE0195"},  // UTF-8: four characters
      {"\xc4RGER", "\xc4RGE0195"},          // Latin-1
      {"S A", "S A0195"},
      {"$%'-@~`!", "$%'-0195"},
      {"(){}^#&", "(){}0195"},
      // What a shell would read: no name ever reaches one.
      {"$A", "$A0195"},
      {"A&B", "A&B0195"},
      {"`X`", "`X`0195"},
      {"(C)", "(C)0195"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write(c.name + ".001", "data\n");
    RunResult result = RunKepstamp(dir, {c.name});
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(dir.Read(c.target + ".001"), "data\n") << c.name;
    EXPECT_EQ(dir.Read("Kepstamp.log"), c.name + " was Copied to " + c.target +
                                            " on 01/31/95 at 11:58 PM\r\n")
        << c.name;
  }
}

TEST_F(Files, NamesThatDosRefusesWriteNothing) {
  const std::string report =
      "\nBad file name in module KEPSTAMP at address 0002:0010\n";
  for (std::string bad :
       {"A\"B", "A+B", "A,B", "A;B", "A<B", "A=B", "A>B", "A[B", "A]B", "A|B",
        "A\x01"
        "B",
        "A\tB", "A\x1b", "A*", "A?B", "A\\B", "AB:C"}) {
    TempDir dir;
    dir.Write(bad + ".001", "data\n");
    const Snapshot before = TakeSnapshot(dir);
    RunResult result = RunKepstamp(dir, {bad});
    EXPECT_EQ(result.exit_code, 255) << bad;
    EXPECT_EQ(result.out, report) << bad;
    EXPECT_EQ(TakeSnapshot(dir), before) << bad;
  }
}

TEST_F(Files, CrowdedDirectoryGivesTheRightPlan) {
  if (UnderWrapper()) GTEST_SKIP() << "too slow under a wrapper";
  for (int i = 0; i < 100000; ++i) {
    std::string name = dir_.PathOf("OTHER" + std::to_string(i) + ".001");
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  dir_.Write("SALES.001", "one\n");
  dir_.Write("sales.002", "two\n");
  dir_.Write("Sales.LOG", "log\n");
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_EQ(dir_.Read("SALE0195.002"), "two\n");
  EXPECT_EQ(dir_.Read("SALE0195.LOG"), "log\n");
  EXPECT_EQ(Names(dir_).size(), 100000u + 3u + 3u + 2u);
}

// Planning takes a time in proportion to the directory, not to its square:
// a user who fills it with members cannot make each day's run take minutes
// (a plain run over these 100,000 took 41 seconds once). Each run over
// 100,000 members is timed against the same run over 1,000 in the same
// test, so that a slow, busy or sanitized build slows both alike. A linear
// plan, its fixed costs included, takes at most 100 times as long for 100
// times the members; a look at every member for each member takes about
// 10,000 times as long. The limit of 1,000 times leaves room both ways,
// and the baseline is the slower of a run before and one after, so that
// one small run that met a quiet moment cannot fail the test. /C reads every
// member's time as well, and /P shows two lines for each.
TEST_F(Files, ManyMembersArePlannedInLinearTime) {
  if (UnderWrapper()) GTEST_SKIP() << "timed, and too slow under a wrapper";
  constexpr int kFew = 1000;
  constexpr int kMany = 100000;
  constexpr double kLimit = 1000;
  const auto fill = [](const TempDir& dir, int members) {
    for (int i = 0; i < members; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "SALES.%06d", i);
      int fd = ::open(dir.PathOf(name).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
  };
  TempDir few;
  fill(few, kFew);
  fill(dir_, kMany);
  // 1 February closes no period, and the members, made today, all changed
  // after 31 January: no run copies anything.
  struct Case {
    std::vector<std::string> args;
    std::size_t lines_per_member;
    std::size_t other_lines;
  };
  const Case cases[] = {
      {{"SALES"}, 0, 0},
      {{"SALES", "/C"}, 0, 0},
      {{"SALES", "/P", "/C"}, 2, 5},
  };
  struct Timed {
    double seconds;
    std::string out;
  };
  std::string preview;
  for (const Case& c : cases) {
    const std::string& last = c.args.back();
    const auto timed = [&](const TempDir& dir, int members) {
      const auto start = std::chrono::steady_clock::now();
      RunResult result = RunKepstamp(dir, c.args, At("1995-02-01 09:15:00"));
      const std::chrono::duration<double> took =
          std::chrono::steady_clock::now() - start;
      EXPECT_EQ(result.exit_code, 0) << last << ", " << members;
      EXPECT_EQ(static_cast<std::size_t>(
                    std::count(result.out.begin(), result.out.end(), '\n')),
                c.lines_per_member * members + c.other_lines)
          << last << ", " << members;
      return Timed{took.count(), std::move(result.out)};
    };
    const Timed before = timed(few, kFew);
    const Timed many = timed(dir_, kMany);
    const Timed after = timed(few, kFew);
    const double baseline = std::max(before.seconds, after.seconds);
    EXPECT_LT(many.seconds, baseline * kLimit)
        << last << ": " << many.seconds << " s for " << kMany << " members, "
        << baseline << " s for " << kFew;
    preview = many.out;
  }
  EXPECT_NE(preview.find("  SALES.099999 -> SALE0295.099999\n"),
            std::string::npos);
  EXPECT_NE(preview.find("  SALES.099999 -> SALE0195.099999: not made, "
                         "changed after 01/31/95\n"),
            std::string::npos);
  EXPECT_EQ(Names(dir_).size(), static_cast<std::size_t>(kMany));
}

}  // namespace
}  // namespace kepstamp::e2e

namespace kepstamp::e2e {
namespace {

// A preview of a month of missed daily period ends over many members shows
// each period as it plans it: it holds the members and one period's plan,
// never every period's at once (which took ten times the memory of the
// preview without /C here).
TEST_F(Files, APreviewOfManyMissedPeriodsHoldsOnePeriodAtATime) {
  if (UnderWrapper()) GTEST_SKIP() << "measures the program's own memory";
  if (KEPSTAMP_SANITIZED)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back from reuse";
  constexpr int kMembers = 20000;
  for (int i = 0; i < kMembers; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "SALES.%06d", i);
    int fd = ::open(dir_.PathOf(name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    dir_.SetModified(name, 757382400);  // 1 January 1994
  }
  // The set was last copied on 31 December 1994: 30 days are missed.
  dir_.Write("Kepstamp.log",
             "SALES was Copied to SS123194 on 12/31/94 at 11:58 PM\r\n");
  RunResult without = RunKepstamp(dir_, {"SALES", "/D", "/P"});
  RunResult with = RunKepstamp(dir_, {"SALES", "/D", "/P", "/C"});
  // Both warn of the missed period end of 30 January.
  ASSERT_EQ(without.exit_code, 1) << without.out;
  ASSERT_EQ(with.exit_code, 1);
  EXPECT_EQ(static_cast<std::size_t>(
                std::count(with.out.begin(), with.out.end(), '\n')),
            31u * kMembers + 36u);
  EXPECT_NE(with.out.find("Catch-up for 01/30/95, as SS013095:\n"),
            std::string::npos);
  EXPECT_NE(with.out.find("  SALES.000000 -> SS013095.000000: to be made\n"),
            std::string::npos);
  EXPECT_LT(with.peak_memory_kib, 3 * without.peak_memory_kib)
      << with.peak_memory_kib << " KiB against " << without.peak_memory_kib
      << " KiB";
}

}  // namespace
}  // namespace kepstamp::e2e
