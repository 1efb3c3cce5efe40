// The record files on Windows, on a real directory (under wine in the test
// run): the log line where the rule puts it, the record files refused, the
// marker.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/windows.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

class Win32RecordsTest : public testing::InWin32TemporaryDirectory {
 protected:
  HostRecordFiles records_;
};

std::uint64_t AtEndMark(std::string_view tail, std::uint64_t size) {
  std::size_t mark = tail.find('\x1A');
  return mark == std::string_view::npos ? size : size - tail.size() + mark;
}

TEST_F(Win32RecordsTest, TheLogLineGoesOverTheEndMark) {
  Write(L"KEPSTAMP.LOG", "first\r\n\x1A");
  Failed step = Failed::kUnnamed;
  EXPECT_TRUE(
      records_
          .WriteRecordLine("KEPSTAMP.LOG", "second\r\n", 128, &AtEndMark, &step)
          .ok());
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\n");
  EXPECT_TRUE(
      records_.WriteRecordLine("Kepstamp.log", "x", 128, &AtEndMark, &step)
          .ok());
  EXPECT_EQ(Read(L"KEPSTAMP.LOG"), "first\r\nsecond\r\nx");
}

TEST_F(Win32RecordsTest, ReadOnlyAndLinkedRecordFilesAreRefused) {
  Write(L"Kepstamp.log", "kept\r\n", FILE_ATTRIBUTE_READONLY);
  Failed step = Failed::kUnnamed;
  SystemResult logged = records_.WriteRecordLine("Kepstamp.log", "line\r\n",
                                                 128, &AtEndMark, &step);
  EXPECT_EQ(step, Failed::kLogOpen);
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
  SystemResult marked = records_.TruncateRecordFile("Kepstamp.run");
  EXPECT_EQ(marked.failure, kPathFileAccessError);
  EXPECT_EQ(Read(L"elsewhere"), "not a marker");
}

TEST_F(Win32RecordsTest, TheMarkerIsCreatedOrEmptied) {
  EXPECT_TRUE(records_.TruncateRecordFile("Kepstamp.run").ok());
  EXPECT_EQ(Read(L"Kepstamp.run"), "");
  Write(L"KEPSTAMP.RUN", "stale", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(records_.TruncateRecordFile("KEPSTAMP.RUN").ok());
  EXPECT_EQ(Read(L"KEPSTAMP.RUN"), "");
}

}  // namespace
}  // namespace kepstamp
