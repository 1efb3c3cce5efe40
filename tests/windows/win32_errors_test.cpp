// The failure numbers of Windows error codes, and the system's words.
#include "platform/win32/errors.h"

#include <gtest/gtest.h>

namespace kepstamp {
namespace {

// Runs a table of Windows error codes through two mappings, one for a failed open and one for a
// failed write, and compares each answer with the expected failure number. The message text of one
// code is then checked to be present and to end without a line break.
TEST(Win32Errors, CodesMapToFailureNumbers) {
  struct Case {
    DWORD error;
    // The two columns part in one row: ERROR_INVALID_FUNCTION gives 75 on open and 57 on write.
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
    EXPECT_EQ(win32::FailureForOpen(c.error), c.on_open) << c.error;
    EXPECT_EQ(win32::FailureForWrite(c.error), c.on_write) << c.error;
  }
  EXPECT_FALSE(win32::ErrorText(ERROR_ACCESS_DENIED).empty());
  EXPECT_NE(win32::ErrorText(ERROR_ACCESS_DENIED).back(), '\n');
}

}  // namespace
}  // namespace kepstamp
