// What a root run makes of members planted or held by other users: links
// are never followed, a member swapped after the listing is never opened,
// a leased member is waited for, and a copy keeps its member's owner, mode
// and access list and is a file of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";

class MemberSafety : public RunTest {};

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST_F(MemberSafety, LinkedMemberIsNeverCopiedWhateverItNames) {
  TempDir elsewhere;
  elsewhere.Write("secret", "not for the directory's users\n", 0600);
  const std::pair<const char*, std::string> links[] = {
      {"SALES.001", elsewhere.PathOf("secret")},
      {"SALES.002", "/proc/kmsg"},  // read to its end, it would never end
      {"SALES.003", "/dev/zero"},
      {"SALES.004", "missing"},
  };
  for (const auto& [name, target] : links)
    ASSERT_EQ(::symlink(target.c_str(), dir_.PathOf(name).c_str()), 0);
  dir_.Write("SALES.005", "the only member\n");

  RunOptions options;
  options.timeout_seconds = 10;
  RunResult shown = RunKepstamp(dir_, {"SALES", "/P"}, options);
  EXPECT_EQ(shown.exit_code, 0);
  for (const auto& [name, target] : links)
    EXPECT_NE(shown.out.find(std::string("  ") + name +
                             ": not copied, not a regular file\n"),
              std::string::npos)
        << shown.out;

  RunResult result = RunKepstamp(dir_, {"SALES"}, options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                      "SALE0195.005", "SALES.001", "SALES.002",
                                      "SALES.003", "SALES.004", "SALES.005"}));
  EXPECT_EQ(dir_.Read("SALE0195.005"), "the only member\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

TEST_F(MemberSafety, MemberSwappedAfterTheListingIsNeverOpened) {
  TempDir elsewhere;
  elsewhere.Write("secret", "not for the directory's users\n", 0600);
  struct Case {
    const char* what;
    std::string swap;  // the environment entry that says what comes
  };
  const Case cases[] = {
      {"a link to a private file",
       "KEPSTAMP_TEST_SWAP_LINK=" + elsewhere.PathOf("secret")},
      {"a FIFO, which would block an open for reading", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("SALES.001", "listed as a file\n");
    dir.Write("SALES.002", "second\n");
    RunOptions options;
    options.timeout_seconds = 10;
    options.preload = {KEPSTAMP_SWAP_SHIM};
    options.extra_environment = {"KEPSTAMP_TEST_SWAP_NAME=SALES.001"};
    if (!c.swap.empty()) options.extra_environment.push_back(c.swap);
    RunResult result = RunKepstamp(dir, {"SALES"}, options);
    EXPECT_FALSE(result.timed_out) << c.what;
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(result.out,
              "Cannot copy SALES.001 to SALE0195.001: not a regular file\n"
              "\nPath/File access error in module KEPSTAMP at address "
              "0003:0010\n")
        << c.what;
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"SALE0195.002", "SALES.001",
                                                    "SALES.002"}))
        << c.what;
  }
}

TEST_F(MemberSafety, LeasedMemberOrLogIsWaitedForUntilTheHolderLetsGo) {
  if (UnderWrapper()) GTEST_SKIP() << "the wait is timed";
  const std::string old_line =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n";
  for (const std::string held_name : {"SALES.001", "Kepstamp.log"}) {
    TempDir dir;
    dir.Write("SALES.001", "held by a file server\n");
    dir.Write("Kepstamp.log", old_line);
    int held = ::open(dir.PathOf(held_name).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The break of the lease is told by SIGIO, taken here synchronously.
    sigset_t sigio, previous;
    sigemptyset(&sigio);
    sigaddset(&sigio, SIGIO);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &sigio, &previous), 0);
    if (::fcntl(held, F_SETLEASE, F_WRLCK) != 0) {
      ::close(held);
      ::sigprocmask(SIG_SETMASK, &previous, nullptr);
      GTEST_SKIP() << "this file system gives no leases";
    }

    const std::time_t start = std::time(nullptr);
    StartedRun run(dir, {"SALES"}, RunOptions{});
    const timespec wait = {10, 0};
    const bool broken = ::sigtimedwait(&sigio, nullptr, &wait) == SIGIO;
    ::sleep(1);  // the holder writes back what it cached, as a server would
    EXPECT_EQ(::fcntl(held, F_SETLEASE, F_UNLCK), 0);
    ::close(held);
    RunResult result = run.Finish();
    // A break told late must not reach the test unblocked: SIGIO would end
    // it.
    const timespec no_wait = {0, 0};
    while (::sigtimedwait(&sigio, nullptr, &no_wait) == SIGIO) {
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);

    EXPECT_TRUE(broken) << held_name << ": the open did not break the lease";
    EXPECT_EQ(result.exit_code, 0) << held_name;
    EXPECT_EQ(result.out, "") << held_name;
    EXPECT_EQ(dir.Read("SALE0195.001"), "held by a file server\n");
    EXPECT_EQ(dir.Read("Kepstamp.log"), old_line + kLine) << held_name;
    EXPECT_GE(std::time(nullptr) - start, 1) << held_name;
  }
}

TEST_F(MemberSafety, TargetThatIsAHardLinkToItsMemberBecomesACopyOfItsOwn) {
  dir_.Write("SALES.001", "ledger\n");
  ASSERT_EQ(::link(dir_.PathOf("SALES.001").c_str(),
                   dir_.PathOf("SALE0195.001").c_str()),
            0);
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
  EXPECT_NE(StatusOf(dir_.PathOf("SALE0195.001")).st_ino,
            StatusOf(dir_.PathOf("SALES.001")).st_ino);
  dir_.Write("SALES.001", "changed after the copy\n");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "ledger\n");
}

// Whether the unprivileged user can open a file for reading.
bool NobodyCanRead(const std::string& path) {
  return RunTool({"sh", "-c", "exec <\"$1\"", "sh", path}, true).exit_code == 0;
}

TEST_F(MemberSafety, CopyMadeByRootKeepsItsMembersOwnerGroupAndMode) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root gives files to others";
  struct Member {
    const char* name;
    mode_t mode;
    mode_t copy_mode;  // setuid, setgid and sticky are dropped
  };
  const Member members[] = {
      {"SALES.001", 0600, 0600},
      {"SALES.002", 0640, 0640},
      {"SALES.003", 07755, 0755},
  };
  for (const Member& member : members) {
    dir_.Write(member.name, std::string(member.name) + "\n", member.mode);
    ASSERT_EQ(::chown(dir_.PathOf(member.name).c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(dir_.PathOf(member.name).c_str(), member.mode), 0);
  }
  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  for (const Member& member : members) {
    std::string copy = "SALE0195." + std::string(member.name).substr(6);
    struct stat status = StatusOf(dir_.PathOf(copy));
    EXPECT_EQ(status.st_uid, kNobody) << copy;
    EXPECT_EQ(status.st_gid, kNobody) << copy;
    EXPECT_EQ(status.st_mode & 07777, member.copy_mode) << copy;
    EXPECT_EQ(dir_.Read(copy), std::string(member.name) + "\n");
  }
  EXPECT_TRUE(NobodyCanRead(dir_.PathOf("SALE0195.001")));
}

// A user who may not give the copy the member's group (not root, not in
// that group) leaves it in a group of its own or of a setgid directory:
// that group then gets no more than the member gives everyone else. A user
// in the member's group gives the copy that group and the member's mode.
TEST_F(MemberSafety, CopyInAnotherGroupOpensItToThatGroupNoFurther) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root sets the scene";
  constexpr gid_t kMembersGroup = 6, kDirectorysGroup = 50;
  struct Case {
    mode_t mode;
    gid_t group;  // the member's
    bool setgid;  // the directory hands its group to new files
    gid_t copy_group;
    mode_t copy_mode;
    bool in_group = false;  // the user is in the member's group
  };
  const Case cases[] = {
      {0660, kMembersGroup, true, kDirectorysGroup, 0600},
      {0660, kMembersGroup, false, kNobody, 0600},
      {0664, kMembersGroup, true, kDirectorysGroup, 0644},
      {0640, kMembersGroup, true, kDirectorysGroup, 0600},
      {0666, kMembersGroup, false, kNobody, 0666},
      {0660, kNobody, false, kNobody, 0660},  // its own group: kept
      {0660, kMembersGroup, true, kMembersGroup, 0660, true},  // may give it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.setgid ? " setgid" : ""));
    TempDir dir;
    dir.Write("SALES.001", "ledger\n");
    RunOptions as_nobody = AsNobody(dir);
    if (c.in_group) as_nobody.groups = {kMembersGroup};
    ASSERT_EQ(::chown(dir.PathOf("SALES.001").c_str(), kNobody, c.group), 0);
    ASSERT_EQ(::chmod(dir.PathOf("SALES.001").c_str(), c.mode), 0);
    if (c.setgid) {
      ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kDirectorysGroup), 0);
      ASSERT_EQ(::chmod(dir.path().c_str(), 02755), 0);
    }
    RunResult result = RunKepstamp(dir, {"SALES"}, as_nobody);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    struct stat status = StatusOf(dir.PathOf("SALE0195.001"));
    EXPECT_EQ(status.st_gid, c.copy_group);
    EXPECT_EQ(status.st_mode & 07777, c.copy_mode);
    EXPECT_EQ(dir.Read("SALE0195.001"), "ledger\n");
  }
}

bool Succeeds(const std::vector<std::string>& command) {
  return RunTool(command).exit_code == 0;
}

std::string AccessList(const std::string& path) {
  RunResult listed = RunTool({"getfacl", "-cn", path});
  return listed.exit_code == 0 ? listed.out : "(unreadable)";
}

TEST_F(MemberSafety, CopyHasItsMembersAccessListAndNoOther) {
  // One user besides the owner may read SALES.002; the directory's default
  // list would give every new file to another user.
  dir_.Write("SALES.001", "plain\n", 0644);
  dir_.Write("SALES.002", "for one more user\n", 0640);
  if (!Succeeds({"setfacl", "-m", "u:1:r--,g::---,m::r--",
                 dir_.PathOf("SALES.002")}) ||
      !Succeeds({"setfacl", "-d", "-m", "u:2:rwx", dir_.path()}))
    GTEST_SKIP() << "no setfacl, or a file system without access lists";
  const std::string listed = AccessList(dir_.PathOf("SALES.002"));
  ASSERT_NE(listed.find("user:1:r--"), std::string::npos) << listed;

  RunResult result = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(AccessList(dir_.PathOf("SALE0195.001")),
            AccessList(dir_.PathOf("SALES.001")));
  EXPECT_EQ(AccessList(dir_.PathOf("SALE0195.002")), listed);

  // Where the list cannot be carried, that member gets no copy at all.
  TempDir refused;
  refused.Write("SALES.001", "plain\n", 0644);
  refused.Write("SALES.002", "for one more user\n", 0640);
  ASSERT_TRUE(Succeeds(
      {"setfacl", "-m", "u:1:r--,g::---,m::r--", refused.PathOf("SALES.002")}));
  RunOptions options;
  options.preload = {KEPSTAMP_ACL_REFUSAL_SHIM};
  result = RunKepstamp(refused, {"SALES"}, options);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "Cannot copy SALES.002 to SALE0195.002: Operation not supported\n"
            "\nPath/File access error in module KEPSTAMP at address "
            "0003:0010\n");
  EXPECT_EQ(Names(refused), (std::vector<std::string>{
                                "SALE0195.001", "SALES.001", "SALES.002"}));
}

}  // namespace
}  // namespace kepstamp::e2e
