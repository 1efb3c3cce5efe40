// The kinds of files and streams on Windows, told from attributes, reparse
// tags and stream names alone.
#include "platform/win32/file_kinds.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

// A link of any kind is never a file with data; a file that a filter
// serves is one.
TEST(Win32FileKinds, OnlyFilesWithDataOfTheirOwnAreFiles) {
  constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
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
  EXPECT_FALSE(win32::IsNamedDataStream(L"::$DATA"));
  EXPECT_FALSE(win32::IsNamedDataStream(L":extra:$INDEX_ALLOCATION"));
  EXPECT_FALSE(win32::IsNamedDataStream(L"extra:$DATA"));
  EXPECT_FALSE(win32::IsNamedDataStream(L""));
}

}  // namespace
}  // namespace kepstamp
