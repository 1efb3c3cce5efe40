// The tidy-up of the temporary files that interrupted runs left behind, on
// Windows, on a real directory (under wine in the test run).
#include <gtest/gtest.h>

#include "platform/host_system.h"
#include "platform/win32/windows.h"
#include "tests/windows/in_win32_temporary_directory.h"

namespace kepstamp {
namespace {

using Win32TemporaryFilesTest = testing::InWin32TemporaryDirectory;

TEST_F(Win32TemporaryFilesTest, OnlyAbandonedTemporaryFilesAreTidied) {
  Write(L".kepstamp-abc123.tmp", "left by a crash", FILE_ATTRIBUTE_READONLY);
  Write(L".kepstamp-empty0.tmp", "");
  Write(L".kepstamp-held00.tmp", "in use");
  Write(L".kepstamp-notes", "mine");
  Write(L".kepstamp-config", "mine too");
  HANDLE held =
      ::CreateFileW(L".kepstamp-held00.tmp", GENERIC_WRITE, FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(HostCopier().TidyAbandonedCopies().ok());
  ::CloseHandle(held);
  EXPECT_EQ(Read(L".kepstamp-abc123.tmp"), "<absent>");
  EXPECT_EQ(Read(L".kepstamp-empty0.tmp"), "<absent>");
  EXPECT_EQ(Read(L".kepstamp-held00.tmp"), "in use");
  EXPECT_EQ(Read(L".kepstamp-notes"), "mine");
  EXPECT_EQ(Read(L".kepstamp-config"), "mine too");
}

}  // namespace
}  // namespace kepstamp
