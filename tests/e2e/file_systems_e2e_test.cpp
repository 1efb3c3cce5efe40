// File systems that behave differently (FUSE mounts, exFAT, SMB and NFS
// shares, ext4 without file types), as a preloaded library makes them
// behave: none may make a copy short, zeroed or lost, or stop the copies.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const std::string kLine =
    "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
const char kCopiesFailed[] =
    "\nPath/File access error in module KEPSTAMP at address 0003:0010\n";

// A member whose every byte tells its offset apart, so that a copy with a
// piece missing, moved or zeroed never equals it.
std::string Ledger(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    data[i] = static_cast<char>('a' + (i / 7) % 26);
  return data;
}

RunOptions OnFileSystem(const std::string& behaviours,
                        const std::string& file = "SALES.001",
                        RunOptions options = {}) {
  options.preload.push_back(KEPSTAMP_FILE_SYSTEM_SHIM);
  options.extra_environment.push_back("KEPSTAMP_TEST_FS=" + behaviours);
  options.extra_environment.push_back("KEPSTAMP_TEST_FS_FILE=" + file);
  return options;
}

class FileSystems : public RunTest {};

// Whatever the kernel's copy does, the copy is the member, byte for byte.
TEST_F(FileSystems, EveryCopyIsWholeWhateverTheKernelCopyDoes) {
  struct Case {
    const char* behaviours;
    std::size_t size;
  };
  const Case cases[] = {
      {"kernel-copy-refused", 300000},   // plain reads and writes instead
      {"kernel-copy-empty", 300000},     // nothing from the first call
      {"kernel-copy-stops", 20u << 20},  // nothing after the first piece
      {"data-map-holes", 1u << 20},      // a dense file claimed all hole
      {"truncate-refused", 300000},      // no hole to end in: no truncate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviours);
    TempDir dir;
    const std::string member = Ledger(c.size);
    dir.Write("SALES.001", member);
    RunResult result = RunKepstamp(dir, {"SALES"}, OnFileSystem(c.behaviours));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(dir.Read("SALE0195.001") == member) << "not the member";
    EXPECT_EQ(dir.Read("Kepstamp.log"), kLine);
  }
}

// Reads that end before the size the member had at open, with no change of
// its times: the copy is never kept short.
TEST_F(FileSystems, ReadsThatEndEarlyGiveNoShortCopy) {
  for (const char* behaviours :
       {"reads-end-early", "reads-end-early,kernel-copy-refused"}) {
    SCOPED_TRACE(behaviours);
    TempDir dir;
    dir.Write("SALES.001", Ledger(300000));
    dir.Write("SALE0195.001", "the copy of an earlier run\n");
    RunResult result = RunKepstamp(dir, {"SALES"}, OnFileSystem(behaviours));
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out,
              "Cannot copy SALES.001 to SALE0195.001: the member changed "
              "while it was copied\n" +
                  std::string(kCopiesFailed));
    EXPECT_EQ(dir.Read("SALE0195.001"), "the copy of an earlier run\n");
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"SALE0195.001", "SALES.001"}));
  }
}

// A listing without file types, with one entry that cannot be looked at:
// only that member fails, and only on a copying day.
TEST_F(FileSystems, ADamagedEntryFailsOnlyItsOwnCopy) {
  dir_.Write("SALES.001", "one\n");
  dir_.Write("SALES.002", "two\n");
  const RunOptions damaged = OnFileSystem(
      "no-file-types,damaged-entry", "SALES.002", At("1995-01-30 23:58:00"));
  RunResult quiet_day = RunKepstamp(dir_, {"SALES"}, damaged);
  EXPECT_EQ(quiet_day.exit_code, 0);
  EXPECT_EQ(quiet_day.out, "");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"SALES.001", "SALES.002"}));

  RunResult copying_day =
      RunKepstamp(dir_, {"SALES"},
                  OnFileSystem("no-file-types,damaged-entry", "SALES.002"));
  EXPECT_EQ(copying_day.exit_code, 255);
  EXPECT_EQ(copying_day.out,
            "Cannot copy SALES.002 to SALE0195.002: Bad message\n" +
                std::string(kCopiesFailed));
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_FALSE(dir_.Exists("SALE0195.002"));
  EXPECT_FALSE(dir_.Exists("Kepstamp.log"));
}

TEST_F(FileSystems, ANameListedTwiceIsOneMember) {
  dir_.Write("SALES.001", "one\n");
  RunResult result = RunKepstamp(dir_, {"SALES"}, OnFileSystem("listed-twice"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

// exFAT and SMB have neither a rename that refuses to replace nor hard
// links: the catch-up still places its copies, and still never over a file
// that is there.
TEST_F(FileSystems, CatchUpWithoutANoReplaceRenameOrHardLinks) {
  dir_.Write("SALES.001", "one\n");
  dir_.Write("SALES.002", "two\n");
  dir_.SetModified("SALES.001", 791000000);  // 1995-01-25
  dir_.SetModified("SALES.002", 791000000);
  dir_.Write("SALE0195.002", "kept\n");
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C"},
                  OnFileSystem("no-rename-noreplace", "SALES.001",
                               At("1995-02-01 09:15:00")));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_EQ(dir_.Read("SALE0195.002"), "kept\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SALE0195 on 02/01/95 at 9:15 AM\r\n");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "SALE0195.001",
                             "SALE0195.002", "SALES.001", "SALES.002"}));
}

// An SMB client refuses to rename or remove a file while it is open: the
// copies are made all the same, and nothing is left behind, not even by the
// tidy-up of what a killed run left.
TEST_F(FileSystems, AFileServerThatRefusesOpenFilesGetsEveryCopy) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"SALES"},
        std::vector<std::string>{"SALES", "/C"}}) {
    TempDir dir;
    dir.Write("SALES.001", "one\n");
    dir.SetModified("SALES.001", 791000000);
    dir.Write(".kepstamp-Ab12Cd.tmp", "left by a killed run");
    const bool catch_up = args.size() == 2;
    RunResult result = RunKepstamp(
        dir, args,
        OnFileSystem(
            "busy-while-open", "SALES.001",
            At(catch_up ? "1995-02-01 09:15:00" : "1995-01-31 23:58:00")));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.Read("SALE0195.001"), "one\n");
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"Kepstamp.log", "Kepstamp.run",
                                        "SALE0195.001", "SALES.001"}));
  }
}

// Without locks (NFS without lockd, some FUSE mounts) the copies are made
// and logged, and the tidy-up, which cannot tell a living run's file from
// an abandoned one, removes only what is more than a day old.
TEST_F(FileSystems, WithoutLocksCopiesAreMadeAndOnlyOldLeftoversTidied) {
  dir_.Write("SALES.001", "one\n");
  dir_.Write(".kepstamp-0ld000.tmp", "left two days ago");
  dir_.SetModified(".kepstamp-0ld000.tmp", 791337480);  // 1995-01-28 23:58
  dir_.Write(".kepstamp-n3w000.tmp", "perhaps a living run's");
  dir_.SetModified(".kepstamp-n3w000.tmp", 791595480);  // 1995-01-31 23:38
  RunResult result = RunKepstamp(dir_, {"SALES"}, OnFileSystem("no-locks"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             ".kepstamp-n3w000.tmp", "Kepstamp.log",
                             "Kepstamp.run", "SALE0195.001", "SALES.001"}));
}

// Root that is not root on the file system (sshfs, NFS root_squash,
// bindfs): the copy is made with the owner and mode it can have, never
// more open than the temporary file's own 0600.
TEST_F(FileSystems, RefusedOwnerAndModeStillGiveTheCopy) {
  dir_.Write("SALES.001", "one\n", 0644);
  RunResult result =
      RunKepstamp(dir_, {"SALES"}, OnFileSystem("attributes-refused"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  struct stat status {};
  ASSERT_EQ(::stat(dir_.PathOf("SALE0195.001").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(dir_.Read("Kepstamp.log"), kLine);
}

// A log that cannot be flushed to disk (a failing disk, an NFS server gone)
// is put back as it was: the line is not left there unflushed, and the
// marker is not written.
TEST_F(FileSystems, ALogThatCannotBeFlushedIsLeftAsItWas) {
  dir_.Write("SALES.001", "one\n");
  const std::string history =
      "SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM\r\n\x1a";
  dir_.Write("Kepstamp.log", history);
  RunResult result =
      RunKepstamp(dir_, {"SALES"}, OnFileSystem("flush-fails", "Kepstamp.log"));
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nDevice I/O error in module KEPSTAMP at address 0004:0030\n");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), history);
  EXPECT_EQ(dir_.Read("SALE0195.001"), "one\n");
  EXPECT_FALSE(dir_.Exists("Kepstamp.run"));
}

// A real FUSE file system on a folder: bindfs showing another folder, and
// refusing every change of owner and mode, as sshfs and root-squashed NFS
// do. Unmounted when it goes out of scope, before the folders are removed.
class BindMount {
 public:
  BindMount(const TempDir& shown, const TempDir& at) : at_(at.path()) {
    mounted_ = ::access("/dev/fuse", R_OK | W_OK) == 0 &&
               RunTool({"bindfs", "--no-allow-other", "--chown-deny",
                        "--chmod-deny", shown.path(), at_})
                       .exit_code == 0;
  }
  ~BindMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

TEST_F(FileSystems, OnARealFuseMountTheCopiesAndTheCatchUpAreMade) {
  if (!RunningAsRoot()) GTEST_SKIP() << "mounting needs root";
  if (RunTool({"sh", "-c", "command -v bindfs"}).exit_code != 0)
    GTEST_SKIP() << "bindfs is not installed";
  TempDir shown;
  BindMount mount(shown, dir_);
  if (!mount.mounted()) GTEST_SKIP() << "this machine allows no FUSE mount";
  const std::string member = Ledger(300000);
  dir_.Write("SALES.001", member, 0640);
  dir_.SetModified("SALES.001", 791000000);  // 1995-01-25
  RunResult month_end = RunKepstamp(dir_, {"SALES"});
  EXPECT_EQ(month_end.exit_code, 0);
  EXPECT_EQ(month_end.out, "");
  RunResult caught_up =
      RunKepstamp(dir_, {"SALES", "/W", "/C"}, At("1995-02-01 09:15:00"));
  EXPECT_EQ(caught_up.exit_code, 0);
  EXPECT_EQ(caught_up.out, "");
  EXPECT_TRUE(shown.Read("SALE0195.001") == member);
  EXPECT_TRUE(shown.Read("SAL495w.001") == member);
  EXPECT_EQ(shown.Read("Kepstamp.log"),
            kLine + "SALES was Copied to SAL495w on 02/01/95 at 9:15 AM\r\n");
  EXPECT_EQ(Names(shown), (std::vector<std::string>{
                              "Kepstamp.log", "Kepstamp.run", "SAL495w.001",
                              "SALE0195.001", "SALES.001"}));
}

}  // namespace
}  // namespace kepstamp::e2e
