// The copy on Windows, on a real directory (under wine in the test run):
// what a copy keeps of its member, the targets it replaces, its refusals
// and its conditions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/windows.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

class Win32CopyTest : public testing::InWin32TemporaryDirectory {
 protected:
  // A copy's outcome, and the failure of a failed one in *result when
  // asked for.
  CopyOutcome Copy(const char* source, const char* target,
                   const CopyConditions& conditions = {},
                   SystemResult* result = nullptr) {
    std::unique_ptr<PendingCopy> pending;
    CopyAnswer answer =
        copier_.PrepareCopy(source, target, conditions, &pending);
    // Windows makes each copy whole at once.
    EXPECT_EQ(pending, nullptr);
    if (result != nullptr) *result = answer.failure;
    return answer.outcome;
  }

  HostCopier copier_;
};

TEST_F(Win32CopyTest, ACopyKeepsDataTimeAndReadOnlyAttribute) {
  std::string data(3 << 20, 'x');  // more than one block
  data[12345] = 'y';
  Write(L"SALES.001", data, FILE_ATTRIBUTE_READONLY);
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result),
            CopyOutcome::kCopied)
      << result.reason;
  HANDLE copy = ::CreateFileW(L"SALE0195.001", GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(copy, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  ::GetFileSizeEx(copy, &size);
  ::CloseHandle(copy);
  EXPECT_EQ(size.QuadPart, static_cast<LONGLONG>(data.size()));
  const FILETIME copied = WriteTime(L"SALE0195.001"), old = OldTime();
  EXPECT_EQ(::CompareFileTime(&copied, &old), 0);
  EXPECT_TRUE(::GetFileAttributesW(L"SALE0195.001") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

// As on POSIX: the copy of a read-only member is read-only, and the next
// copy replaces it.
TEST_F(Win32CopyTest, AReadOnlyTargetIsReplaced) {
  Write(L"SALES.001", "first", FILE_ATTRIBUTE_READONLY);
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result),
            CopyOutcome::kCopied)
      << result.reason;
  ::SetFileAttributesW(L"SALES.001", FILE_ATTRIBUTE_NORMAL);
  Write(L"SALES.001", "second", FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result),
            CopyOutcome::kCopied)
      << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "second");
  EXPECT_TRUE(::GetFileAttributesW(L"SALE0195.001") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

// A viewer, an indexer or another run may have the old target open, sharing
// deletion: the copy replaces it all the same, at once where Windows
// renames with POSIX semantics, else as soon as it is let go within the
// bounded wait (wine).
TEST_F(Win32CopyTest, ATargetHeldOpenBySomeoneElseIsReplaced) {
  Write(L"SALES.001", "new");
  Write(L"SALE0195.001", "old");
  HANDLE viewer =
      ::CreateFileW(L"SALE0195.001", GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  std::thread lets_go([viewer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::CloseHandle(viewer);
  });
  SystemResult result;
  const CopyOutcome status = Copy("SALES.001", "SALE0195.001", {}, &result);
  lets_go.join();
  ASSERT_EQ(status, CopyOutcome::kCopied) << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "new");
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

// A member written to while it is copied gives no copy, and the caller is
// told that a fresh try may succeed.
TEST_F(Win32CopyTest, AMemberThatChangesWhileCopiedIsNotCopied) {
  Write(L"SALES.001", std::string(32 << 20, 'd'));
  std::atomic<bool> writing{false}, done{false};
  std::thread writer([&] {
    HANDLE file =
        ::CreateFileW(L"SALES.001", FILE_APPEND_DATA,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    while (file != INVALID_HANDLE_VALUE && !done) {
      DWORD written = 0;
      ::WriteFile(file, "+", 1, &written, nullptr);
      writing = true;
    }
    writing = true;
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  });
  while (!writing) std::this_thread::yield();
  SystemResult result;
  const CopyOutcome status = Copy("SALES.001", "SALE0195.001", {}, &result);
  done = true;
  writer.join();
  EXPECT_EQ(status, CopyOutcome::kChangedWhileCopied);
  EXPECT_EQ(Read(L"SALE0195.001"), "<absent>");
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

// Where the file system keeps named data streams (NTFS, not wine), the copy
// has the member's.
TEST_F(Win32CopyTest, TheNamedStreamsOfAMemberAreCopied) {
  Write(L"SALES.001", "data");
  // NTFS lists a file's own data as "::$DATA"; wine lists nothing.
  WIN32_FIND_STREAM_DATA found{};
  HANDLE search =
      ::FindFirstStreamW(L"SALES.001", FindStreamInfoStandard, &found, 0);
  if (search == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "no named streams here (error " << ::GetLastError() << ")";
  ::FindClose(search);
  Write(L"SALES.001:extra", "more");
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result),
            CopyOutcome::kCopied)
      << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "data");
  EXPECT_EQ(Read(L"SALE0195.001:extra"), "more");
}

TEST_F(Win32CopyTest, CopyConditions) {
  Write(L"SALES.001", "new");
  Write(L"SALE0195.001", "old");
  CopyConditions keep;
  keep.replace_target = false;
  EXPECT_EQ(Copy("SALES.001", "SALE0195.001", keep),
            CopyOutcome::kTargetExists);
  EXPECT_EQ(Read(L"SALE0195.001"), "old");
  EXPECT_EQ(Copy("SALES.001", "SALE0295.001", keep), CopyOutcome::kCopied);
  EXPECT_EQ(Read(L"SALE0295.001"), "new");

  CopyConditions unchanged;
  unchanged.modified_before = kOldTimeSeconds;
  EXPECT_EQ(Copy("SALES.001", "SALE0395.001", unchanged),
            CopyOutcome::kModifiedAfter);
  unchanged.modified_before = kOldTimeSeconds + 1;
  EXPECT_EQ(Copy("SALES.001", "SALE0395.001", unchanged), CopyOutcome::kCopied);
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

TEST_F(Win32CopyTest, TheMemberUnderItsOwnNameIsNotCopiedOntoItself) {
  Write(L"SALE0195.001", "same");
  EXPECT_EQ(Copy("SALE0195.001", "sale0195.001"), CopyOutcome::kSameFile);
  EXPECT_EQ(Read(L"SALE0195.001"), "same");
}

TEST_F(Win32CopyTest, AHardLinkTargetIsReplacedByARealCopy) {
  Write(L"SALES.001", "data");
  if (::CreateHardLinkW(L"SALE0195.001", L"SALES.001", nullptr) == 0)
    GTEST_SKIP() << "no hard links here";
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result),
            CopyOutcome::kCopied)
      << result.reason;
  Write(L"SALES.001", "changed");
  EXPECT_EQ(Read(L"SALE0195.001"), "data");
}

// A failed copy names its part: the member that cannot be read, or the
// copy that cannot be made in the directory.
TEST_F(Win32CopyTest, AFailedCopyNamesThePartThatFailed) {
  std::unique_ptr<PendingCopy> pending;
  const CopyAnswer gone =
      copier_.PrepareCopy("SALES.001", "SALE0195.001", {}, &pending);
  EXPECT_EQ(gone.outcome, CopyOutcome::kFailed);
  EXPECT_EQ(gone.step, CopyStep::kReadMember);
  Write(L"SALES.001", "data");
  ASSERT_NE(::CreateDirectoryW(L"SALE0195.001", nullptr), 0);
  const CopyAnswer taken =
      copier_.PrepareCopy("SALES.001", "SALE0195.001", {}, &pending);
  EXPECT_EQ(taken.outcome, CopyOutcome::kFailed);
  EXPECT_EQ(taken.step, CopyStep::kMakeCopy);
  EXPECT_EQ(Count(L".kepstamp-*"), 0);
}

}  // namespace
}  // namespace kepstamp
