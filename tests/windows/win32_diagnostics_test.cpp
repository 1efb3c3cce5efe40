// What the diagnostics ask of Windows, on a real directory (under wine in
// the test run): the current directory's path, lines on standard error,
// and the looks at files that change nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_system.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

namespace kepstamp {
namespace {

// Each test gets a new folder, made the current directory so that the short names passed to
// HostDirectory and to the fixture's Write resolve inside it. The tests set up files with plain
// Windows calls, ask HostDirectory about them, and compare the answer with what was set up.
// TearDown goes back to the earlier directory before it removes the files and then the folder.
class Win32DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    // GetTempPathW ends its path with a backslash, so the name follows directly. The process id
    // keeps parallel runs apart, and the serial number keeps apart the tests of one run.
    dir_ = std::wstring(temp) + L"kepstamp-diagnostics-" +
           std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial_);
    ASSERT_NE(::CreateDirectoryW(dir_.c_str(), nullptr), 0);
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, previous_), 0u);
    ASSERT_NE(::SetCurrentDirectoryW(dir_.c_str()), 0);
  }
  void TearDown() override {
    ::SetCurrentDirectoryW(previous_);
    // Only these names are deleted, so a test that makes another file must add it here, or the
    // removal of the folder fails. The attributes are reset first because DeleteFileW refuses a
    // read-only file.
    for (const wchar_t* name : {L"SALES.001", L"KEPSTAMP.LOG"}) {
      const std::wstring path = dir_ + L"\\" + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(path.c_str());
    }
    ::RemoveDirectoryW((dir_ + L"\\SALE0195.001").c_str());
    EXPECT_NE(::RemoveDirectoryW(dir_.c_str()), 0);
  }
  static void Write(const wchar_t* name, DWORD attributes) {
    HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "data", 4, &written, nullptr);
    ::CloseHandle(file);
    ::SetFileAttributesW(name, attributes);
  }

  HostDirectory directory_;
  std::wstring dir_;
  wchar_t previous_[MAX_PATH + 1];
  static inline int serial_ = 0;
};

TEST_F(Win32DiagnosticsTest, TheCurrentDirectoryIsNamedAsWindowsNamesIt) {
  std::string path;
  ASSERT_TRUE(directory_.CurrentPath(&path).ok());
  EXPECT_EQ(path, win32::Utf16ToUtf8(std::wstring_view(dir_)));
  EXPECT_TRUE(directory_.MayWriteDirectory().ok());
}

TEST_F(Win32DiagnosticsTest, FilesAreLookedAtWithoutChange) {
  Write(L"SALES.001", FILE_ATTRIBUTE_NORMAL);
  Write(L"KEPSTAMP.LOG", FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(::CreateDirectoryW(L"SALE0195.001", nullptr), 0);

  FileProbe probe;
  ASSERT_TRUE(directory_.ProbeFile("SALES.001", FileUse::kRead, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kRegular);
  EXPECT_EQ(probe.links, 1u);
  EXPECT_EQ(probe.use_refused, "");
  EXPECT_EQ(probe.access_list_refused, "");

  // Windows refuses a read-only file to a writer, whoever the user.
  ASSERT_TRUE(
      directory_.ProbeFile("KEPSTAMP.LOG", FileUse::kWrite, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kRegular);
  EXPECT_NE(probe.use_refused, "");
  // The bit is read back to show that asking about writing did not clear it.
  EXPECT_EQ(::GetFileAttributesW(L"KEPSTAMP.LOG") & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

  ASSERT_TRUE(
      directory_.ProbeFile("SALE0195.001", FileUse::kNone, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kDirectory);
  // An absent file is an answer, not a failure: the call is ok and the kind says it.
  ASSERT_TRUE(
      directory_.ProbeFile("Kepstamp.run", FileUse::kWrite, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kAbsent);
}

TEST_F(Win32DiagnosticsTest, ALineOnStandardErrorIsWritten) {
  HostConsole console;
  EXPECT_TRUE(console.WriteDiagnostic("kepstamp: a test line\n").ok());
  EXPECT_EQ(console.ConsoleFailureReason(), "");
}

}  // namespace
}  // namespace kepstamp
