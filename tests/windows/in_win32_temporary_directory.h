// A test fixture that runs each test of the Windows side in a fresh
// directory of its own under the temporary folder (wine's, in the test
// run), removed afterwards, with the helpers that make and read its files.
#ifndef KEPSTAMP_TESTS_WINDOWS_IN_WIN32_TEMPORARY_DIRECTORY_H_
#define KEPSTAMP_TESTS_WINDOWS_IN_WIN32_TEMPORARY_DIRECTORY_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/windows.h"

namespace kepstamp::testing {

class InWin32TemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    dir_ = std::wstring(temp) + L"kepstamp-unit-" +
           std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++serial_);
    ASSERT_NE(::CreateDirectoryW(dir_.c_str(), nullptr), 0);
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, previous_), 0u);
    ASSERT_NE(::SetCurrentDirectoryW(dir_.c_str()), 0);
  }
  // Everything the test left is removed as far as it goes; the removal of
  // the folder itself says whether all of it went.
  void TearDown() override {
    EXPECT_NE(::SetCurrentDirectoryW(previous_), 0);
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((dir_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        std::wstring path = dir_ + L"\\" + found.cFileName;
        (void)::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          (void)::RemoveDirectoryW(path.c_str());
        else
          (void)::DeleteFileW(path.c_str());
      } while (::FindNextFileW(search, &found));
      (void)::FindClose(search);
    }
    EXPECT_NE(::RemoveDirectoryW(dir_.c_str()), 0);
  }

  // Makes a file with the content, last written at OldTime(), and then
  // gives it the attributes.
  static void Write(const wchar_t* name, const std::string& content,
                    DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const bool wrote =
        ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()),
                    &written, nullptr) != 0 &&
        written == content.size();
    FILETIME old = OldTime();
    const bool dated = ::SetFileTime(file, nullptr, nullptr, &old) != 0;
    ASSERT_NE(::CloseHandle(file), 0);
    ASSERT_TRUE(wrote && dated);
    ASSERT_NE(::SetFileAttributesW(name, attributes), 0);
  }
  // The content of a file, or "<absent>".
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
    SYSTEMTIME when{1995, 1, 2, 31, 12, 0, 0, 0};
    FILETIME time{};
    ::SystemTimeToFileTime(&when, &time);
    return time;
  }
  static constexpr std::int64_t kOldTimeSeconds = 791553600;
  static FILETIME WriteTime(const wchar_t* name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(name, GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
  }
  // How many names of the directory match the pattern.
  int Count(const wchar_t* pattern) const {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((dir_ + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
  }

  std::wstring dir_;

 private:
  wchar_t previous_[MAX_PATH + 1] = {};
  static inline int serial_ = 0;
};

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_WINDOWS_IN_WIN32_TEMPORARY_DIRECTORY_H_
