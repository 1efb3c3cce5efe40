// The record files on POSIX, on a real directory: the log's line where the
// rule puts it and taken back when it cannot be written whole, the history
// read under a shared lock, and the record files that are refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "records/log_line.h"
#include "tests/doubles/faulty_record_files.h"
#include "tests/unit/in_temporary_directory.h"

namespace kepstamp {
namespace {

// Drives the record files against real files under relative names, and reads the bytes back after
// each step. Log lines go through AddLogLine, while the history and the marker are opened directly
// with the use that decides which files are accepted. An opened file is then locked, read, cut or
// closed through the RecordFile it yields. Faults are put between AddLogLine and the real files by
// a wrapper.
class PosixRecords : public testing::InTemporaryDirectory {
 protected:
  // Replaces whatever the file held. The stream is a temporary that ends with the statement, so
  // the content is written out before the code under test opens the file.
  static void Write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }

  HostRecordFiles records_;
};

TEST_F(PosixRecords, TheLogLineGoesOverTheEndMarkOrAtTheEnd) {
  // The end mark is the byte at offset 7, after the seven of "first\r\n". The second line starts
  // at that offset, so no mark is left in the middle of the log.
  Write("KEPSTAMP.LOG", "first\r\n\x1a");
  EXPECT_FALSE(AddLogLine(records_, "KEPSTAMP.LOG", "second\r\n"));
  EXPECT_EQ(Read("KEPSTAMP.LOG"), "first\r\nsecond\r\n");
  // With no mark left the text goes at the very end, and no line break is added to it.
  EXPECT_FALSE(AddLogLine(records_, "KEPSTAMP.LOG", "x"));
  EXPECT_EQ(Read("KEPSTAMP.LOG"), "first\r\nsecond\r\nx");
  // Made when absent.
  EXPECT_FALSE(AddLogLine(records_, "Kepstamp.log", "new\r\n"));
  EXPECT_EQ(Read("Kepstamp.log"), "new\r\n");
}

TEST_F(PosixRecords, ALineNotWrittenWholeIsTakenBack) {
  for (const testing::TakeBackCase& c : testing::TakeBackCases()) {
    Write("Kepstamp.log", c.before);
    // The wrapper sits on the real files, so what a failed write left behind can be read back from
    // the disk.
    testing::FaultyRecordFiles faulty(records_, c.fault);
    RecordResult logged = AddLogLine(faulty, "Kepstamp.log", "second\r\n");
    EXPECT_EQ(logged.what, c.failed) << c.what;
    EXPECT_EQ(Read("Kepstamp.log"), c.after) << c.what;
  }
}

TEST_F(PosixRecords, TheHistoryIsReadUnderASharedLock) {
  Write("Kepstamp.log", "a line\r\n");
  // A log without write permission must still serve as history, so that open may not ask to write.
  ASSERT_EQ(::chmod("Kepstamp.log", 0444), 0);
  std::unique_ptr<RecordFile> history;
  ASSERT_TRUE(
      records_.OpenRecordFile("Kepstamp.log", RecordUse::kHistory, &history)
          .ok());
  bool locked = false;
  // Success of the call and getting the lock are separate answers, so both are checked.
  EXPECT_TRUE(history->Lock(LockKind::kShared, kLogLockRange, &locked).ok());
  EXPECT_TRUE(locked);
  std::uint64_t size = 0;
  std::string tail;
  // The size is that of the whole file, 8 bytes, though just the last 4 are returned.
  EXPECT_TRUE(ReadLastBytes(*history, 4, &size, &tail).ok());
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(tail, "ne\r\n");
  EXPECT_TRUE(history->Close().ok());
}

TEST_F(PosixRecords, LinksSpecialFilesAndSecondNamesAreRefused) {
  Write("elsewhere", "not a record file");
  ASSERT_EQ(::symlink("elsewhere", "Kepstamp.log"), 0);
  ASSERT_EQ(::mkfifo("Kepstamp.run", 0644), 0);
  Write("KEPSTAMP.LOG", "kept\r\n");
  // Gives the log a link count of 2, which is what the last two rows are refused for.
  ASSERT_EQ(::link("KEPSTAMP.LOG", "other name"), 0);
  struct Case {
    const char* name;
    RecordUse use;
    const char* reason;
  };
  const Case cases[] = {
      {"Kepstamp.log", RecordUse::kLog, "not a regular file"},
      {"Kepstamp.log", RecordUse::kHistory, "not a regular file"},
      // Never waits for a writer at the other end.
      {"Kepstamp.run", RecordUse::kMarker, "not a regular file"},
      {"KEPSTAMP.LOG", RecordUse::kLog, "the file has another hard link"},
      {"KEPSTAMP.LOG", RecordUse::kMarker, "the file has another hard link"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<RecordFile> file;
    SystemResult opened = records_.OpenRecordFile(c.name, c.use, &file);
    // The failure number is the same for every row, so the reason is what tells the refusals
    // apart.
    EXPECT_EQ(opened.failure, kPathFileAccessError) << c.name;
    EXPECT_EQ(opened.reason, c.reason) << c.name;
  }
  // A refusal must come before anything is written or cut, through the link or under the second
  // name.
  EXPECT_EQ(Read("elsewhere"), "not a record file");
  EXPECT_EQ(Read("KEPSTAMP.LOG"), "kept\r\n");
  // Reading changes nothing: another name does not stop the history.
  std::unique_ptr<RecordFile> history;
  EXPECT_TRUE(
      records_.OpenRecordFile("KEPSTAMP.LOG", RecordUse::kHistory, &history)
          .ok());
}

TEST_F(PosixRecords, TheMarkerIsCreatedOrEmptied) {
  // The first pass finds no file, so the open must create it. The second finds five stale bytes,
  // which must be gone after the cut to 0.
  for (const char* before : {"", "stale"}) {
    if (*before != '\0') Write("Kepstamp.run", before);
    std::unique_ptr<RecordFile> marker;
    ASSERT_TRUE(
        records_.OpenRecordFile("Kepstamp.run", RecordUse::kMarker, &marker)
            .ok());
    EXPECT_TRUE(marker->Truncate(0).ok());
    EXPECT_TRUE(marker->Close().ok());
    EXPECT_EQ(Read("Kepstamp.run"), "");
  }
}

}  // namespace
}  // namespace kepstamp
