// The record files on Windows, on a real directory (under wine in the test
// run): the log's line where the rule puts it and taken back when it cannot
// be written whole, a record file held without sharing waited for, the
// record files refused, the marker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/read_whole.h"
#include "platform/win32/windows.h"
#include "records/log_line.h"
#include "tests/doubles/faulty_record_files.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

class Win32RecordsTest : public testing::InWin32TemporaryDirectory {
 protected:
  HostRecordFiles records_;
};

TEST_F(Win32RecordsTest, TheLogLineGoesOverTheEndMarkOrAtTheEnd) {
  Write(L"KEPSTAMP.LOG", "first\r\n\x1A");
  EXPECT_FALSE(AddLogLine(records_, "KEPSTAMP.LOG", "second\r\n"));
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\n");
  EXPECT_FALSE(AddLogLine(records_, "Kepstamp.log", "x"));
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\nx");
}

TEST_F(Win32RecordsTest, ALineNotWrittenWholeIsTakenBack) {
  for (const testing::TakeBackCase& c : testing::TakeBackCases()) {
    Write(L"Kepstamp.log", c.before);
    testing::FaultyRecordFiles faulty(records_, c.fault);
    RecordResult logged = AddLogLine(faulty, "Kepstamp.log", "second\r\n");
    EXPECT_EQ(logged.what, c.failed) << c.what;
    EXPECT_EQ(Read(L"Kepstamp.log"), c.after) << c.what;
  }
}

// A backup agent or a viewer that holds the log without sharing it for a
// moment is waited for: the history is read once it lets go.
TEST_F(Win32RecordsTest, ALogHeldWithoutSharingIsWaitedFor) {
  Write(L"Kepstamp.log", "a line\r\n");
  HANDLE holder = ::CreateFileW(L"Kepstamp.log", GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::thread lets_go([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(holder);
  });
  std::unique_ptr<RecordFile> history;
  SystemResult opened =
      records_.OpenRecordFile("Kepstamp.log", RecordUse::kHistory, &history);
  lets_go.join();
  ASSERT_TRUE(opened.ok()) << opened.reason;
  std::uint64_t size = 0;
  std::string tail;
  EXPECT_TRUE(ReadLastBytes(*history, 1 << 20, &size, &tail).ok());
  EXPECT_EQ(tail, "a line\r\n");
  EXPECT_TRUE(history->Close().ok());
}

// The log locked for a moment by another run writing its line is waited
// for by the history's shared lock. (A read of a part locked without that
// lock waits the same way on Windows; wine does not refuse such a read.)
TEST_F(Win32RecordsTest, ALockedLogIsWaitedFor) {
  Write(L"Kepstamp.log", "a line\r\n");
  HANDLE holder = ::CreateFileW(L"Kepstamp.log", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  OVERLAPPED from_start{};
  ASSERT_NE(::LockFileEx(holder, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                         &from_start),
            0);
  std::thread lets_go([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(holder);
  });
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<RecordFile> history;
  SystemResult opened =
      records_.OpenRecordFile("Kepstamp.log", RecordUse::kHistory, &history);
  bool locked = false;
  SystemResult lock =
      opened.ok() ? history->Lock(LockKind::kShared, kLogLockRange, &locked)
                  : opened;
  const auto waited = std::chrono::steady_clock::now() - start;
  lets_go.join();
  ASSERT_TRUE(lock.ok()) << lock.reason;
  EXPECT_TRUE(locked);
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  std::string data;
  EXPECT_TRUE(history->ReadAt(0, 8, &data).ok());
  EXPECT_EQ(data, "a line\r\n");
  EXPECT_TRUE(history->Close().ok());
}

// A part of the log that another program's exclusive lock covers cannot be
// read on Windows (ERROR_LOCK_VIOLATION), while another run writes its line
// or a backup agent locks it: the read waits that out within the held-file
// wait, and answers the lock violation only after it. Wine reads such a
// part all the same, so the reads are the test's own, on a clock of its own
// that each pause moves on.
std::int64_t held_clock = 0;

TEST(Win32ReadWhole, APartLockedByAnotherProgramIsWaitedFor) {
  const HeldFileWait wait{50, [](std::int64_t pause) { held_clock += pause; },
                          [] { return held_clock; }};
  const std::string log =
      "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n";
  int refused = 0;
  auto locked_at_first = [&](std::uint64_t at, char* into, DWORD want,
                             DWORD* got) -> DWORD {
    if (refused++ < 3) return ERROR_LOCK_VIOLATION;
    // Ten bytes a read, as a read may take fewer than asked.
    *got = want < 10 ? want : 10;
    log.copy(into, *got, static_cast<std::size_t>(at));
    return 0;
  };
  std::string read(log.size(), '\0');
  held_clock = 0;
  EXPECT_EQ(win32::ReadWhole(0, log.size(), read.data(), locked_at_first, wait),
            0u);
  EXPECT_EQ(read, log);
  EXPECT_EQ(held_clock, 150);  // three pauses

  auto held = [](std::uint64_t, char*, DWORD, DWORD*) -> DWORD {
    return ERROR_LOCK_VIOLATION;
  };
  held_clock = 0;
  EXPECT_EQ(win32::ReadWhole(0, 8, read.data(), held, wait),
            static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_GE(held_clock, kHeldFileWaitMilliseconds);
  EXPECT_LE(held_clock, kHeldFileWaitMilliseconds + 50);

  // Another error is not waited for; a file that ends early is a fault.
  auto denied = [](std::uint64_t, char*, DWORD, DWORD*) -> DWORD {
    return ERROR_ACCESS_DENIED;
  };
  held_clock = 0;
  EXPECT_EQ(win32::ReadWhole(0, 8, read.data(), denied, wait),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(held_clock, 0);
  auto ends = [](std::uint64_t, char*, DWORD, DWORD* got) -> DWORD {
    *got = 0;
    return 0;
  };
  EXPECT_EQ(win32::ReadWhole(0, 8, read.data(), ends, wait),
            static_cast<DWORD>(ERROR_READ_FAULT));
}

TEST_F(Win32RecordsTest, ReadOnlyAndLinkedRecordFilesAreRefused) {
  Write(L"Kepstamp.log", "kept\r\n", FILE_ATTRIBUTE_READONLY);
  RecordResult logged = AddLogLine(records_, "Kepstamp.log", "line\r\n");
  EXPECT_EQ(logged.what, Failed::kLogOpen);
  EXPECT_EQ(logged.failure, kPathFileAccessError);
  EXPECT_EQ(Read(L"Kepstamp.log"), "kept\r\n");

  Write(L"elsewhere", "not a marker");
  const DWORD link =
      ::CreateSymbolicLinkW(L"Kepstamp.run", L"elsewhere", 0) != 0
          ? ::GetFileAttributesW(L"Kepstamp.run")
          : INVALID_FILE_ATTRIBUTES;
  if (link == INVALID_FILE_ATTRIBUTES || !(link & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "symbolic links do not show as reparse points here "
                    "(wine makes none)";
  std::unique_ptr<RecordFile> marker;
  SystemResult marked =
      records_.OpenRecordFile("Kepstamp.run", RecordUse::kMarker, &marker);
  EXPECT_EQ(marked.failure, kPathFileAccessError);
  EXPECT_EQ(Read(L"elsewhere"), "not a marker");
}

TEST_F(Win32RecordsTest, TheMarkerIsCreatedOrEmptied) {
  auto empty = [this](const char* name) {
    std::unique_ptr<RecordFile> marker;
    return records_.OpenRecordFile(name, RecordUse::kMarker, &marker).ok() &&
           marker->Truncate(0).ok() && marker->Close().ok();
  };
  EXPECT_TRUE(empty("Kepstamp.run"));
  EXPECT_EQ(Read(L"Kepstamp.run"), "");
  Write(L"KEPSTAMP.RUN", "stale", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(empty("KEPSTAMP.RUN"));
  EXPECT_EQ(Read(L"KEPSTAMP.RUN"), "");
}

}  // namespace
}  // namespace kepstamp
