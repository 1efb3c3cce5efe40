// The directory on Windows, on a real directory (under wine in the test
// run): the listing's member rule, a file's modification time, the
// directory's path and the looks at files that change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/text.h"
#include "platform/win32/windows.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

class Win32DirectoryTest : public testing::InWin32TemporaryDirectory {
 protected:
  HostDirectory directory_;
};

TEST_F(Win32DirectoryTest, OnlyNormalFilesAreMembers) {
  Write(L"SALES.001", "a");
  Write(L"SALES.002", "b", FILE_ATTRIBUTE_READONLY);
  Write(L"SALES.003", "c", FILE_ATTRIBUTE_ARCHIVE);
  Write(L"SALES.004", "d", FILE_ATTRIBUTE_HIDDEN);
  Write(L"SALES.005", "e", FILE_ATTRIBUTE_SYSTEM);
  ASSERT_NE(::CreateDirectoryW(L"SALES.006", nullptr), 0);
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
  std::map<std::string, bool> regular;
  for (const DirectoryEntry& entry : entries)
    regular[entry.name] = entry.regular_file;
  const std::map<std::string, bool> expected = {
      {"SALES.001", true},        {"SALES.002", true},  {"SALES.003", true},
      {"SALES.004", false},       {"SALES.005", false}, {"SALES.006", false},
      {"SALES\xC3\x9C.007", true}};
  EXPECT_EQ(regular, expected);
}

TEST_F(Win32DirectoryTest, TheStampIsAFilesOwnSizeAndLastWrite) {
  Write(L"SALES.001", "abc", FILE_ATTRIBUTE_READONLY);
  FileStamp stamp;
  SystemResult result = directory_.ReadFileStamp("SALES.001", &stamp);
  ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(stamp.modified, kOldTimeSeconds);
  EXPECT_EQ(stamp.size, 3u);

  ASSERT_NE(::CreateDirectoryW(L"SALES.002", nullptr), 0);
  result = directory_.ReadFileStamp("SALES.002", &stamp);
  EXPECT_EQ(result.failure, kPathFileAccessError);
  EXPECT_EQ(result.reason, "not a regular file");
  EXPECT_EQ(directory_.ReadFileStamp("SALES.003", &stamp).failure,
            kFileNotFound);
}

TEST_F(Win32DirectoryTest, TheCurrentDirectoryIsNamedAsWindowsNamesIt) {
  std::string path;
  ASSERT_TRUE(directory_.CurrentPath(&path).ok());
  EXPECT_EQ(path, win32::Utf16ToUtf8(std::wstring_view(dir_)));
  EXPECT_TRUE(directory_.MayWriteDirectory().ok());
}

TEST_F(Win32DirectoryTest, FilesAreLookedAtWithoutChange) {
  Write(L"SALES.001", "data");
  Write(L"KEPSTAMP.LOG", "line", FILE_ATTRIBUTE_READONLY);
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
  EXPECT_EQ(::GetFileAttributesW(L"KEPSTAMP.LOG") & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "line");

  ASSERT_TRUE(
      directory_.ProbeFile("SALE0195.001", FileUse::kReplace, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kDirectory);
  ASSERT_TRUE(
      directory_.ProbeFile("Kepstamp.run", FileUse::kWrite, &probe).ok());
  EXPECT_EQ(probe.kind, FileKind::kAbsent);
}

// Two names of one file are one identity; a new name longer than the
// volume allows cannot be made.
TEST_F(Win32DirectoryTest, IdentitiesAndNewNames) {
  Write(L"KEPSTAMP.LOG", "line");
  ASSERT_NE(::CreateHardLinkW(L"SALE0195.001", L"KEPSTAMP.LOG", nullptr), 0);
  Write(L"SALES.001", "data");
  FileProbe log;
  FileProbe target;
  FileProbe member;
  ASSERT_TRUE(
      directory_.ProbeFile("KEPSTAMP.LOG", FileUse::kReadWrite, &log).ok());
  ASSERT_TRUE(
      directory_.ProbeFile("SALE0195.001", FileUse::kReplace, &target).ok());
  ASSERT_TRUE(directory_.ProbeFile("SALES.001", FileUse::kRead, &member).ok());
  EXPECT_EQ(log.links, 2u);
  EXPECT_EQ(target.use_refused, "");
  EXPECT_TRUE(log.identity == target.identity);
  EXPECT_FALSE(log.identity == member.identity);

  FileProbe created;
  ASSERT_TRUE(
      directory_.ProbeFile("SALE0195.002", FileUse::kCreate, &created).ok());
  EXPECT_EQ(created.use_refused, "");
  ASSERT_TRUE(directory_
                  .ProbeFile("SALE0195." + std::string(300, 'x'),
                             FileUse::kCreate, &created)
                  .ok());
  EXPECT_NE(created.use_refused, "");
}

}  // namespace
}  // namespace kepstamp
