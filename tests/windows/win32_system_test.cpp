// The Win32 System on a real directory (under wine in the test run): the
// listing's member rule, the copy and its refusals, the tidying of
// temporary files, the record files; and the pure rules beside it: the
// kinds of files, the names of streams, the mapping of error codes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_kinds.h"
#include "platform/win32_windows.h"

namespace kepstamp {
namespace {

// Runs the copier, the directory listing and the record files on real files, then checks the rules
// for file kinds, stream names and error codes from tables that touch no disk. Each fixture test
// gets a fresh directory as its current one, so the bare names in the tests resolve there, and
// teardown empties and removes it. Write backdates what it creates to one fixed time, which the
// time checks build on. Copy folds the copier's result and status into one value to compare.
class Win32SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    // The process id keeps runs side by side apart, and the counter keeps the tests of one run
    // apart: process 1234 gets kepstamp-unit-1234-1, then kepstamp-unit-1234-2.
    dir_ = std::wstring(temp) + L"kepstamp-unit-" +
           std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial_);
    // Creation fails if the directory exists, so leftovers of an earlier run stop the test instead
    // of mixing with its files.
    ASSERT_NE(::CreateDirectoryW(dir_.c_str(), nullptr), 0);
    // Must come before the switch below, since TearDown returns to this directory.
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, previous_), 0u);
    ASSERT_NE(::SetCurrentDirectoryW(dir_.c_str()), 0);
  }
  // Leaves the directory first, because Windows does not remove one that is a process's current
  // directory. Attributes are reset before each deletion, as a read-only file cannot be deleted.
  // Only one level is emptied, so a test's subdirectories must be empty by now.
  void TearDown() override {
    ::SetCurrentDirectoryW(previous_);
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((dir_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::wstring path = dir_ + L"\\" + found.cFileName;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // These attributes were read by the search before the reset above, so the directory bit is
        // still there to choose by.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          ::RemoveDirectoryW(path.c_str());
        else
          ::DeleteFileW(path.c_str());
      } while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    // Also catches a handle left open: a file that could not be deleted keeps the directory from
    // going.
    EXPECT_NE(::RemoveDirectoryW(dir_.c_str()), 0);
  }

  // Creates or overwrites a file, backdates it, and sets the wanted attributes last. A file that
  // is already read-only, hidden or system must be reset to normal before it is written again,
  // since CREATE_ALWAYS is refused on it. A failed assertion here leaves only this helper; the
  // test goes on.
  static void Write(const wchar_t* name, const std::string& content,
                    DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()),
                &written, nullptr);
    FILETIME old = OldTime();
    ::SetFileTime(file, nullptr, nullptr, &old);
    ::CloseHandle(file);
    ::SetFileAttributesW(name, attributes);
  }
  // Gives "<absent>" for any open that fails, not just for a missing file. Only reading is shared,
  // so a handle still open for writing makes it fail too; close such handles first. At most 65,536
  // bytes come back, and a longer file is cut there.
  static std::string Read(const wchar_t* name) {
    HANDLE file = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<absent>";
    std::string content(1 << 16, '\0');
    DWORD got = 0;
    ::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got,
               nullptr);
    ::CloseHandle(file);
    content.resize(got);
    return content;
  }
  static FILETIME OldTime() {  // 31 January 1995, 12:00 UTC
    // The fields run year, month, day of the week, day: 2 is Tuesday, which the conversion
    // ignores, and 31 is the day.
    SYSTEMTIME when{1995, 1, 2, 31, 12, 0, 0, 0};
    FILETIME time{};
    ::SystemTimeToFileTime(&when, &time);
    return time;
  }
  // If the file cannot be queried, the zeroed structure yields a zero time, which does not equal
  // OldTime.
  static FILETIME WriteTime(const wchar_t* name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(name, GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
  }
  // A copy's status, and its result in *result when asked for.
  CopyStatus Copy(const char* source, const char* target,
                  const CopyConditions& conditions = {},
                  SystemResult* result = nullptr) {
    // Starts as kCopied, so an error that leaves the status alone would look like success; the
    // check of the result below turns it into kFailedCopy.
    CopyStatus status = CopyStatus::kCopied;
    SystemResult copied = copier_.CopyFile(source, target, conditions, &status);
    // These three statuses may come with an error result and are passed on as they are. Any other
    // status, kSameFile included, is passed on only when the result is ok.
    const bool failed = !copied.ok() && status != CopyStatus::kTargetExists &&
                        status != CopyStatus::kSourceChanged &&
                        status != CopyStatus::kChangedWhileCopied;
    if (result != nullptr) *result = copied;
    return failed ? kFailedCopy : status;
  }
  // Stands for a copy that failed for a reason other than its conditions.
  static constexpr CopyStatus kFailedCopy = static_cast<CopyStatus>(-1);
  // The first match arrives with the opening of the search, hence the count before the first step
  // onward. The tests use it to show that no temporary file stays behind.
  static int Count(const std::wstring& pattern) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
  }

  HostCopier copier_;
  HostDirectory directory_;
  HostRecordFiles records_;
  std::wstring dir_;
  wchar_t previous_[MAX_PATH + 1];
  // Static because the test framework builds a new fixture object for each test; a plain member
  // would start again at zero.
  static inline int serial_ = 0;
};

// Hidden files, system files and directories are still listed, but not as regular files. Read-only
// and archive attributes make no difference, and OTHER.001 is missing from the result because the
// name filter turns it down.
TEST_F(Win32SystemTest, OnlyNormalFilesAreMembers) {
  Write(L"SALES.001", "a");
  Write(L"SALES.002", "b", FILE_ATTRIBUTE_READONLY);
  Write(L"SALES.003", "c", FILE_ATTRIBUTE_ARCHIVE);
  Write(L"SALES.004", "d", FILE_ATTRIBUTE_HIDDEN);
  Write(L"SALES.005", "e", FILE_ATTRIBUTE_SYSTEM);
  ASSERT_NE(::CreateDirectoryW(L"SALES.006", nullptr), 0);
  // U+00DC is written as a wide character and must come back as UTF-8, the two bytes C3 9C in the
  // expected names.
  Write(L"SALES\u00DC.007", "f");
  Write(L"OTHER.001", "g");
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(directory_
                  .ListDirectory(
                      [](std::string_view name) {
                        return name.substr(0, 5) == "SALES";
                      },
                      &entries)
                  .ok());
  // A map makes the comparison independent of the order in which the directory lists its entries.
  std::map<std::string, bool> regular;
  for (const DirectoryEntry& entry : entries)
    regular[entry.name] = entry.regular_file;
  const std::map<std::string, bool> expected = {
      {"SALES.001", true},        {"SALES.002", true},  {"SALES.003", true},
      {"SALES.004", false},       {"SALES.005", false}, {"SALES.006", false},
      {"SALES\xC3\x9C.007", true}};
  EXPECT_EQ(regular, expected);
}

TEST_F(Win32SystemTest, ACopyKeepsDataTimeAndReadOnlyAttribute) {
  std::string data(3 << 20, 'x');  // more than one block
  data[12345] = 'y';
  Write(L"SALES.001", data, FILE_ATTRIBUTE_READONLY);
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result), CopyStatus::kCopied)
      << result.reason;
  // Read stops at 65,536 bytes, so the size of this 3,145,728-byte copy is taken from a handle
  // instead.
  HANDLE copy = ::CreateFileW(L"SALE0195.001", GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(copy, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  ::GetFileSizeEx(copy, &size);
  ::CloseHandle(copy);
  EXPECT_EQ(size.QuadPart, static_cast<LONGLONG>(data.size()));
  const FILETIME copied = WriteTime(L"SALE0195.001"), old = OldTime();
  // Zero means equal. The source is dated 1995, so a copy that kept its own creation time would
  // fail here.
  EXPECT_EQ(::CompareFileTime(&copied, &old), 0);
  EXPECT_TRUE(::GetFileAttributesW(L"SALE0195.001") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Count(dir_ + L"\\.kepstamp-*"), 0);
}

// As on POSIX: the copy of a read-only member is read-only, and the next
// copy replaces it.
TEST_F(Win32SystemTest, AReadOnlyTargetIsReplaced) {
  Write(L"SALES.001", "first", FILE_ATTRIBUTE_READONLY);
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result), CopyStatus::kCopied)
      << result.reason;
  ::SetFileAttributesW(L"SALES.001", FILE_ATTRIBUTE_NORMAL);
  // The source was reset to normal just above so that Write can overwrite it. The target keeps its
  // read-only attribute, which is what the second copy has to get past.
  Write(L"SALES.001", "second", FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result), CopyStatus::kCopied)
      << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "second");
  EXPECT_TRUE(::GetFileAttributesW(L"SALE0195.001") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Count(dir_ + L"\\.kepstamp-*"), 0);
}

// A viewer, an indexer or another run may have the old target open, sharing
// deletion: the copy replaces it all the same, at once where Windows
// renames with POSIX semantics, else as soon as it is let go within the
// bounded wait (wine).
TEST_F(Win32SystemTest, ATargetHeldOpenBySomeoneElseIsReplaced) {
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
  const CopyStatus status = Copy("SALES.001", "SALE0195.001", {}, &result);
  // Joined before the assertion, because a failed ASSERT returns at once and destroying a thread
  // not yet joined ends the whole process.
  lets_go.join();
  ASSERT_EQ(status, CopyStatus::kCopied) << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "new");
  EXPECT_EQ(Count(dir_ + L"\\.kepstamp-*"), 0);
}

// A member written to while it is copied gives no copy, and the caller is
// told that a fresh try may succeed.
TEST_F(Win32SystemTest, AMemberThatChangesWhileCopiedIsNotCopied) {
  // 32 MiB makes the copy last long enough for the writer's appends to fall inside it.
  Write(L"SALES.001", std::string(32 << 20, 'd'));
  // The writer raises writing once it has started, and the copy waits for that; the test raises
  // done to end the appending.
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
    // Reached also when the open failed, so that the test's wait for the writer cannot spin for
    // ever.
    writing = true;
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  });
  while (!writing) std::this_thread::yield();
  SystemResult result;
  const CopyStatus status = Copy("SALES.001", "SALE0195.001", {}, &result);
  // Must be set before the join, or the writer would go on appending and the join would not
  // return.
  done = true;
  writer.join();
  EXPECT_EQ(status, CopyStatus::kChangedWhileCopied);
  EXPECT_EQ(result.failure, kPathFileAccessError);
  EXPECT_EQ(result.reason, "changed while it was copied");
  EXPECT_EQ(Read(L"SALE0195.001"), "<absent>");
  EXPECT_EQ(Count(dir_ + L"\\.kepstamp-*"), 0);
}

// Where the file system keeps named data streams (NTFS, not wine), the copy
// has the member's.
TEST_F(Win32SystemTest, TheNamedStreamsOfAMemberAreCopied) {
  Write(L"SALES.001", "data");
  // NTFS lists a file's own data as "::$DATA"; wine lists nothing.
  WIN32_FIND_STREAM_DATA found{};
  // Probes for stream support: where the search finds nothing to list, the test is skipped rather
  // than failed.
  HANDLE search =
      ::FindFirstStreamW(L"SALES.001", FindStreamInfoStandard, &found, 0);
  if (search == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "no named streams here (error " << ::GetLastError() << ")";
  ::FindClose(search);
  // The part after the colon names a stream, so the same helper writes beside the file's own data
  // and leaves that as it is.
  Write(L"SALES.001:extra", "more");
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result), CopyStatus::kCopied)
      << result.reason;
  EXPECT_EQ(Read(L"SALE0195.001"), "data");
  EXPECT_EQ(Read(L"SALE0195.001:extra"), "more");
}

TEST_F(Win32SystemTest, CopyConditions) {
  Write(L"SALES.001", "new");
  Write(L"SALE0195.001", "old");
  // With replacement off, an existing target is refused and keeps its content, while a free name
  // is copied to as usual.
  CopyConditions keep;
  keep.replace_target = false;
  EXPECT_EQ(Copy("SALES.001", "SALE0195.001", keep), CopyStatus::kTargetExists);
  EXPECT_EQ(Read(L"SALE0195.001"), "old");
  EXPECT_EQ(Copy("SALES.001", "SALE0295.001", keep), CopyStatus::kCopied);
  EXPECT_EQ(Read(L"SALE0295.001"), "new");

  CopyConditions unchanged;
  std::int64_t written = 0;
  ASSERT_TRUE(directory_.ModificationTime("SALES.001", &written).ok());
  // File times count 100-nanosecond steps from 1601, so this also checks the conversion to seconds
  // since 1970.
  EXPECT_EQ(written, 791553600);  // 1995-01-31 12:00 UTC
  // The bound is exclusive: a member dated 791553600 is refused with the bound 791553600 and
  // copied with 791553601.
  unchanged.modified_before = written;
  EXPECT_EQ(Copy("SALES.001", "SALE0395.001", unchanged),
            CopyStatus::kSourceChanged);
  unchanged.modified_before = written + 1;
  EXPECT_EQ(Copy("SALES.001", "SALE0395.001", unchanged), CopyStatus::kCopied);
  EXPECT_EQ(Count(dir_ + L"\\.kepstamp-*"), 0);
}

TEST_F(Win32SystemTest, TheMemberUnderItsOwnNameIsNotCopiedOntoItself) {
  Write(L"SALE0195.001", "same");
  // The names differ only in case, so they mean one file here. The copier must answer with its own
  // status and leave the data alone.
  EXPECT_EQ(Copy("SALE0195.001", "sale0195.001"), CopyStatus::kSameFile);
  EXPECT_EQ(Read(L"SALE0195.001"), "same");
}

// Both names lead to the same data at first. The copy must neither take them for the same file nor
// write through the link, but put a separate file under the target name.
TEST_F(Win32SystemTest, AHardLinkTargetIsReplacedByARealCopy) {
  Write(L"SALES.001", "data");
  if (::CreateHardLinkW(L"SALE0195.001", L"SALES.001", nullptr) == 0)
    GTEST_SKIP() << "no hard links here";
  SystemResult result;
  ASSERT_EQ(Copy("SALES.001", "SALE0195.001", {}, &result), CopyStatus::kCopied)
      << result.reason;
  // CREATE_ALWAYS empties the existing file in place, so a target still linked to it would now
  // read "changed".
  Write(L"SALES.001", "changed");
  EXPECT_EQ(Read(L"SALE0195.001"), "data");
}

TEST_F(Win32SystemTest, OnlyAbandonedTemporaryFilesAreTidied) {
  Write(L".kepstamp-abc123.tmp", "left by a crash", FILE_ATTRIBUTE_READONLY);
  Write(L".kepstamp-empty0.tmp", "");
  Write(L".kepstamp-held00.tmp", "in use");
  Write(L".kepstamp-notes", "mine");
  Write(L".kepstamp-config", "mine too");
  // This handle shares deletion, so a plain delete would succeed. The file has to be kept because
  // it is in use, not because Windows blocks the deletion.
  HANDLE held =
      ::CreateFileW(L".kepstamp-held00.tmp", GENERIC_WRITE, FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // A file that is held is passed over without counting as an error.
  EXPECT_TRUE(copier_.TidyAbandonedCopies().ok());
  ::CloseHandle(held);
  EXPECT_EQ(Read(L".kepstamp-abc123.tmp"), "<absent>");
  EXPECT_EQ(Read(L".kepstamp-empty0.tmp"), "<absent>");
  EXPECT_EQ(Read(L".kepstamp-held00.tmp"), "in use");
  // The prefix alone does not mark a file as temporary: these two lack the .tmp ending and stay.
  EXPECT_EQ(Read(L".kepstamp-notes"), "mine");
  EXPECT_EQ(Read(L".kepstamp-config"), "mine too");
}

// Returns the offset in the whole file at which the line goes: the first end mark found in the
// tail, or the end of the file if there is none. The tail is the file's last bytes, so its start
// is size minus its length. With a size of 1000, a tail of 128 and the mark at 120 in it, the
// answer is 992.
std::uint64_t AtEndMark(std::string_view tail, std::uint64_t size) {
  std::size_t mark = tail.find('\x1A');
  return mark == std::string_view::npos ? size : size - tail.size() + mark;
}

TEST_F(Win32SystemTest, TheLogLineGoesOverTheEndMark) {
  Write(L"KEPSTAMP.LOG", "first\r\n\x1A");
  RecordStep step = RecordStep::kNone;
  EXPECT_TRUE(
      records_
          .WriteRecordLine("KEPSTAMP.LOG", "second\r\n", 128, &AtEndMark, &step)
          .ok());
  // The mark sat at offset 7 of 8 bytes, so the new line starts there and overwrites it.
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\n");
  // Another spelling of the name reaches the same file. No mark is left, so the text goes at the
  // end, offset 15.
  EXPECT_TRUE(
      records_.WriteRecordLine("Kepstamp.log", "x", 128, &AtEndMark, &step)
          .ok());
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\nx");
}

TEST_F(Win32SystemTest, ReadOnlyAndLinkedRecordFilesAreRefused) {
  Write(L"Kepstamp.log", "kept\r\n", FILE_ATTRIBUTE_READONLY);
  RecordStep step = RecordStep::kNone;
  SystemResult logged = records_.WriteRecordLine("Kepstamp.log", "line\r\n",
                                                 128, &AtEndMark, &step);
  // The step tells the caller where it stopped: the log could not be opened, so nothing was
  // written.
  EXPECT_EQ(step, RecordStep::kLogOpen);
  EXPECT_EQ(logged.failure, kPathFileAccessError);
  EXPECT_EQ(Read(L"Kepstamp.log"), "kept\r\n");

  Write(L"elsewhere", "not a marker");
  // The attributes are those of the link itself, not of the file it points to. Creating one can
  // fail, for instance for want of the privilege, and then the rest is skipped.
  const DWORD link =
      ::CreateSymbolicLinkW(L"Kepstamp.run", L"elsewhere", 0) != 0
          ? ::GetFileAttributesW(L"Kepstamp.run")
          : INVALID_FILE_ATTRIBUTES;
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass for a reparse point, so it is tested
  // first.
  if (link == INVALID_FILE_ATTRIBUTES || !(link & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "symbolic links do not show as reparse points here "
                    "(wine makes none)";
  SystemResult marked = records_.TruncateRecordFile("Kepstamp.run");
  EXPECT_EQ(marked.failure, kPathFileAccessError);
  // Shows that the refusal came before anything was emptied through the link.
  EXPECT_EQ(Read(L"elsewhere"), "not a marker");
}

TEST_F(Win32SystemTest, TheMarkerIsCreatedOrEmptied) {
  EXPECT_TRUE(records_.TruncateRecordFile("Kepstamp.run").ok());
  EXPECT_EQ(Read(L"Kepstamp.run"), "");
  // The hidden attribute matters: CREATE_ALWAYS with normal attributes is refused on a hidden
  // file, so emptying the marker must not depend on it.
  Write(L"KEPSTAMP.RUN", "stale", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(records_.TruncateRecordFile("KEPSTAMP.RUN").ok());
  EXPECT_EQ(Read(L"KEPSTAMP.RUN"), "");
}

// A link of any kind is never a file with data; a file that a filter
// serves is one.
TEST(Win32FileKinds, OnlyFilesWithDataOfTheirOwnAreFiles) {
  constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
  // The tag counts only when the reparse attribute is set: the archive row carries a symbolic link
  // tag without it and still holds data. With it set, the tag tells links from files that a filter
  // serves.
  struct Case {
    DWORD attributes, tag;
    bool holds_data;
  } cases[] = {
      {FILE_ATTRIBUTE_NORMAL, 0, true},
      {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0, true},
      {FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_SYMLINK, true},  // no reparse
      {FILE_ATTRIBUTE_DIRECTORY, 0, false},
      {FILE_ATTRIBUTE_DEVICE, 0, false},
      {kReparse, IO_REPARSE_TAG_SYMLINK, false},
      {kReparse, IO_REPARSE_TAG_MOUNT_POINT, false},  // a junction
      {kReparse | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, false},
      {kReparse, 0xA000001D, false},              // a WSL symbolic link
      {kReparse, IO_REPARSE_TAG_AF_UNIX, false},  // a WSL socket
      {kReparse, 0x80000024, false},              // a WSL FIFO
      {kReparse, IO_REPARSE_TAG_CLOUD, true},     // OneDrive and others
      {kReparse | FILE_ATTRIBUTE_OFFLINE, IO_REPARSE_TAG_CLOUD_6, true},
      {kReparse, IO_REPARSE_TAG_ONEDRIVE, true},
      {kReparse, IO_REPARSE_TAG_DEDUP, true},
      {kReparse, IO_REPARSE_TAG_WOF, true},  // a compressed system file
      {kReparse, IO_REPARSE_TAG_HSM, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(win32::HoldsFileData(c.attributes, c.tag), c.holds_data)
        << std::hex << c.attributes << " " << c.tag;
}

TEST(Win32FileKinds, NamedDataStreamsAreCopiedNotTheFilesOwnData) {
  EXPECT_TRUE(win32::IsNamedDataStream(L":extra:$DATA"));
  EXPECT_TRUE(win32::IsNamedDataStream(L":Zone.Identifier:$DATA"));
  EXPECT_TRUE(win32::IsNamedDataStream(L":x:$DATA"));
  // Nothing stands between the two colons, so this is the file's own unnamed data.
  EXPECT_FALSE(win32::IsNamedDataStream(L"::$DATA"));
  // The type after the second colon must be $DATA, and the next case shows that the leading colon
  // is needed too.
  EXPECT_FALSE(win32::IsNamedDataStream(L":extra:$INDEX_ALLOCATION"));
  EXPECT_FALSE(win32::IsNamedDataStream(L"extra:$DATA"));
  EXPECT_FALSE(win32::IsNamedDataStream(L""));
}

TEST(Win32Errors, CodesMapToFailureNumbers) {
  struct Case {
    DWORD error;
    // Kept apart because the same code can mean different things: ERROR_INVALID_FUNCTION is 75
    // when opening but 57 when writing.
    int on_open, on_write;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 53, 53},
      {ERROR_PATH_NOT_FOUND, 76, 76},
      {ERROR_TOO_MANY_OPEN_FILES, 67, 67},
      {ERROR_ACCESS_DENIED, 75, 75},
      {ERROR_INVALID_DRIVE, 68, 68},
      {ERROR_WRITE_PROTECT, 70, 70},
      {ERROR_SHARING_VIOLATION, 70, 70},
      {ERROR_LOCK_VIOLATION, 70, 70},
      {ERROR_NOT_READY, 71, 71},
      {ERROR_CRC, 72, 72},
      {ERROR_SEEK, 72, 72},
      {ERROR_SECTOR_NOT_FOUND, 72, 72},
      {ERROR_WRITE_FAULT, 25, 25},
      {ERROR_READ_FAULT, 57, 57},
      {ERROR_GEN_FAILURE, 57, 57},
      {ERROR_DISK_FULL, 61, 61},
      {ERROR_HANDLE_DISK_FULL, 61, 61},
      {ERROR_INVALID_NAME, 64, 64},
      {ERROR_FILENAME_EXCED_RANGE, 64, 64},
      {ERROR_BAD_PATHNAME, 64, 64},
      {ERROR_NOT_ENOUGH_MEMORY, 7, 7},
      {ERROR_OUTOFMEMORY, 7, 7},
      {ERROR_INVALID_FUNCTION, 75, 57},
  };
  for (const Case& c : cases) {
    // The code is printed on a mismatch, since a failure inside the loop would not otherwise show
    // which row it came from.
    EXPECT_EQ(win32::FailureForOpen(c.error), c.on_open) << c.error;
    EXPECT_EQ(win32::FailureForWrite(c.error), c.on_write) << c.error;
  }
  EXPECT_FALSE(win32::ErrorText(ERROR_ACCESS_DENIED).empty());
  EXPECT_NE(win32::ErrorText(ERROR_ACCESS_DENIED).back(), '\n');
}

}  // namespace
}  // namespace kepstamp
