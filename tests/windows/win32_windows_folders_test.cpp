// Windows' own folders, told by identity: the compare on its own, and the
// current directory under wine, whose prefix has those folders.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/windows_folders.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

using win32::WindowsFolder;

BY_HANDLE_FILE_INFORMATION Identity(DWORD volume, DWORD high, DWORD low) {
  BY_HANDLE_FILE_INFORMATION identity{};
  identity.dwVolumeSerialNumber = volume;
  identity.nFileIndexHigh = high;
  identity.nFileIndexLow = low;
  return identity;
}

// Only the volume and the whole file index make a folder the same one: a
// folder with Windows' index on another volume (a data disk, a share) is
// not Windows', nor is one whose index differs in its high half alone.
TEST(Win32WindowsFolders, AFolderIsWindowsOnlyByVolumeAndFileIndex) {
  const std::vector<win32::KnownWindowsFolder> known = {
      {WindowsFolder::kWindows, Identity(0xC0FFEE, 0, 0x1234)},
      {WindowsFolder::kSystem, Identity(0xC0FFEE, 0, 0x5678)},
      {WindowsFolder::kSystemWow64, Identity(0xC0FFEE, 1, 0x9ABC)},
  };
  struct Case {
    BY_HANDLE_FILE_INFORMATION directory;
    WindowsFolder found;
  } cases[] = {
      {Identity(0xC0FFEE, 0, 0x1234), WindowsFolder::kWindows},
      {Identity(0xC0FFEE, 0, 0x5678), WindowsFolder::kSystem},
      {Identity(0xC0FFEE, 1, 0x9ABC), WindowsFolder::kSystemWow64},
      {Identity(0xBEEF, 0, 0x1234), WindowsFolder::kNone},
      {Identity(0xC0FFEE, 1, 0x1234), WindowsFolder::kNone},
      {Identity(0xC0FFEE, 0, 0x9ABC), WindowsFolder::kNone},
      {Identity(0xC0FFEE, 0, 0x1235), WindowsFolder::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(win32::WhichWindowsFolder(c.directory, known), c.found)
        << std::hex << c.directory.dwVolumeSerialNumber << " "
        << c.directory.nFileIndexHigh << " " << c.directory.nFileIndexLow;
  EXPECT_EQ(win32::WhichWindowsFolder(Identity(0xC0FFEE, 0, 0x1234), {}),
            WindowsFolder::kNone);
}

class Win32WindowsFoldersTest : public testing::InWin32TemporaryDirectory {};

TEST_F(Win32WindowsFoldersTest, TheCurrentDirectoryIsToldByItsIdentity) {
  WindowsFolder folder = WindowsFolder::kWindows;
  ASSERT_EQ(win32::CurrentWindowsFolder(&folder), 0u);
  EXPECT_EQ(folder, WindowsFolder::kNone);

  wchar_t windows[MAX_PATH + 1], system[MAX_PATH + 1];
  ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH + 1), 0u);
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH + 1), 0u);
  // Spelled otherwise than Windows spells it: upper case, a final
  // backslash.
  std::wstring spelled = windows;
  for (wchar_t& c : spelled) c = static_cast<wchar_t>(std::towupper(c));
  spelled += L"\\";
  const struct {
    std::wstring path;
    WindowsFolder folder;
  } places[] = {
      {windows, WindowsFolder::kWindows},
      {spelled, WindowsFolder::kWindows},
      {system, WindowsFolder::kSystem},
      {std::wstring(windows) + L"\\Temp", WindowsFolder::kNone},
  };
  for (const auto& place : places) {
    ASSERT_NE(::SetCurrentDirectoryW(place.path.c_str()), 0);
    ASSERT_EQ(win32::CurrentWindowsFolder(&folder), 0u);
    EXPECT_EQ(folder, place.folder)
        << win32::Utf16ToUtf8(std::wstring_view(place.path));
  }
  ASSERT_NE(::SetCurrentDirectoryW(dir_.c_str()), 0);
}

}  // namespace
}  // namespace kepstamp
