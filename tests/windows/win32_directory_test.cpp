// The directory on Windows, on a real directory (under wine in the test
// run): the listing's member rule, a file's modification time, the
// directory's path, the looks at files that change nothing, and the
// removal of an old copy as it was looked at.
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

// The tests make files through the fixture's Write, which dates them all at OldTime(), and then
// ask HostDirectory about them by names relative to the current directory, which the fixture has
// set to the test's own folder. Listing, stamps and probes are compared with what was written.
// Removal takes two steps: LookAtFile records a file's state, and RemoveFile gets that look back
// and deletes only if the file still fits it. A call can be ok and still report a refusal or a
// file left in place, so the tests check both the result and the output values.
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
  // A directory whose name passes the filter, so that only its kind can keep it from being a
  // member.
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
  // Keyed by name, because the order in which a file system lists its files is not fixed.
  std::map<std::string, bool> regular;
  for (const DirectoryEntry& entry : entries)
    regular[entry.name] = entry.regular_file;
  // Hidden and system files and the directory are still listed, but with regular_file false. The
  // read-only and archive attributes do not matter. OTHER.001 has no entry at all, since the
  // filter refused it.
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
  // Write set the last write to 31 January 1995, 12:00 UTC, which is 791553600 seconds after the
  // start of 1970.
  EXPECT_EQ(stamp.modified, kOldTimeSeconds);
  EXPECT_EQ(stamp.size, 3u);

  ASSERT_NE(::CreateDirectoryW(L"SALES.002", nullptr), 0);
  result = directory_.ReadFileStamp("SALES.002", &stamp);
  // A name that exists but is no file and a name that does not exist are told apart by their
  // failure numbers. SALES.003 was never made.
  EXPECT_EQ(result.failure, kPathFileAccessError);
  EXPECT_EQ(result.reason, "not a regular file");
  EXPECT_EQ(directory_.ReadFileStamp("SALES.003", &stamp).failure,
            kFileNotFound);
}

TEST_F(Win32DirectoryTest, TheCurrentDirectoryIsNamedAsWindowsNamesIt) {
  std::string path;
  ASSERT_TRUE(directory_.CurrentPath(&path).ok());
  // dir_ has no backslash at its end, so the path must come without one too.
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
  // A hard link gives the log a second name, so the link count of 2 and the equal identities below
  // come from one file, not from two with the same content.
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
  // The name has 9 + 300 = 309 characters, and NTFS allows 255 in one name. The probe itself still
  // succeeds; the refusal is in use_refused.
  ASSERT_TRUE(directory_
                  .ProbeFile("SALE0195." + std::string(300, 'x'),
                             FileUse::kCreate, &created)
                  .ok());
  EXPECT_NE(created.use_refused, "");
}

TEST_F(Win32DirectoryTest, AnOldCopyIsRemovedOnlyAsItWasLookedAt) {
  Write(L"SS010195.001", "old", FILE_ATTRIBUTE_READONLY);
  Write(L"SS010295.001", "old", FILE_ATTRIBUTE_HIDDEN);
  // This one has no special attribute because it is written again below, and CREATE_ALWAYS cannot
  // overwrite a read-only or hidden file.
  Write(L"SS010395.001", "old");
  ASSERT_NE(::CreateDirectoryW(L"SS010495.001", nullptr), 0);

  FileLook read_only;
  ASSERT_TRUE(directory_.LookAtFile("SS010195.001", &read_only).ok());
  EXPECT_EQ(read_only.kind, LookedKind::kRegular);
  EXPECT_EQ(read_only.modified, kOldTimeSeconds);
  EXPECT_FALSE(read_only.hidden_or_system);
  bool removed = false;
  SystemResult result =
      directory_.RemoveFile("SS010195.001", read_only, &removed);
  ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_TRUE(removed);  // read-only, as a copy of a read-only member is
  EXPECT_EQ(Read(L"SS010195.001"), "<absent>");

  FileLook hidden;
  ASSERT_TRUE(directory_.LookAtFile("SS010295.001", &hidden).ok());
  EXPECT_TRUE(hidden.hidden_or_system);

  // Written to since it was looked at: it stays.
  FileLook before;
  ASSERT_TRUE(directory_.LookAtFile("SS010395.001", &before).ok());
  // The size goes from 3 to 8 bytes, but Write puts the time back to OldTime(), the very time the
  // look holds. The steps below therefore set the last write to now, as a real change would.
  Write(L"SS010395.001", "new data");
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  HANDLE touched = ::CreateFileW(L"SS010395.001", FILE_WRITE_ATTRIBUTES, 0,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(touched, INVALID_HANDLE_VALUE);
  ASSERT_NE(::SetFileTime(touched, nullptr, nullptr, &now), 0);
  ASSERT_NE(::CloseHandle(touched), 0);
  // A file left alone because it changed is no failure: the call is ok and removed says that
  // nothing went. As removed was still true from the first removal, the check also shows that the
  // call sets it.
  ASSERT_TRUE(directory_.RemoveFile("SS010395.001", before, &removed).ok());
  EXPECT_FALSE(removed);
  EXPECT_EQ(Read(L"SS010395.001"), "new data");

  // A directory is never removed, whatever the look said.
  FileLook folder;
  ASSERT_TRUE(directory_.LookAtFile("SS010495.001", &folder).ok());
  EXPECT_EQ(folder.kind, LookedKind::kOther);
  // This look is still accurate, so it is the kind alone that keeps the directory.
  ASSERT_TRUE(directory_.RemoveFile("SS010495.001", folder, &removed).ok());
  EXPECT_FALSE(removed);
  EXPECT_NE(::GetFileAttributesW(L"SS010495.001"), INVALID_FILE_ATTRIBUTES);

  FileLook absent;
  ASSERT_TRUE(directory_.LookAtFile("SS010595.001", &absent).ok());
  EXPECT_EQ(absent.kind, LookedKind::kAbsent);
}

// A copy another program holds without sharing its deletion cannot go: the
// removal says why, and the copy stays.
TEST_F(Win32DirectoryTest, AHeldOldCopyIsNotRemoved) {
  Write(L"SS010195.001", "old");
  FileLook look;
  ASSERT_TRUE(directory_.LookAtFile("SS010195.001", &look).ok());
  // Opened after the look, and sharing reading only, so an open that asks for the right to delete
  // meets a sharing violation.
  HANDLE held = ::CreateFileW(L"SS010195.001", GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Starts as true, so that the check below shows a failed removal sets it to false.
  bool removed = true;
  SystemResult result = directory_.RemoveFile("SS010195.001", look, &removed);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason, "");
  EXPECT_FALSE(removed);
  // The handle must be closed before the test ends, or TearDown could not delete the file and its
  // folder.
  ASSERT_NE(::CloseHandle(held), 0);
  EXPECT_EQ(Read(L"SS010195.001"), "old");
}

}  // namespace
}  // namespace kepstamp
