// The choice of the rename that gives a copy its name, for each answer
// Windows can give to the rename through the handle: wine never takes that
// rename, so each answer is put to the choice here.
#include <gtest/gtest.h>

#include "platform/win32/rename.h"

namespace kepstamp {
namespace {

using win32::AfterHandleRename;

TEST(Win32Rename, EachAnswerOfTheRenameThroughTheHandleLeadsOnOneWay) {
  const struct {
    DWORD answer;
    AfterHandleRename next;
  } cases[] = {
      {0, AfterHandleRename::kNamed},
      // Windows 10 before 1809, FAT and exFAT, many network shares.
      {ERROR_INVALID_PARAMETER, AfterHandleRename::kMoveInstead},
      {ERROR_NOT_SUPPORTED, AfterHandleRename::kMoveInstead},
      {ERROR_INVALID_FUNCTION, AfterHandleRename::kMoveInstead},
      {ERROR_INVALID_LEVEL, AfterHandleRename::kMoveInstead},
      // A read-only target where the read-only flag is unknown, or a held
      // one: the move clears the attribute and waits for the holder.
      {ERROR_ACCESS_DENIED, AfterHandleRename::kMoveInstead},
      {ERROR_SHARING_VIOLATION, AfterHandleRename::kWaitForHolder},
      {ERROR_LOCK_VIOLATION, AfterHandleRename::kWaitForHolder},
      // A catch-up copy never replaces a file; a full disk is the copy's
      // failure.
      {ERROR_ALREADY_EXISTS, AfterHandleRename::kFailed},
      {ERROR_FILE_EXISTS, AfterHandleRename::kFailed},
      {ERROR_DISK_FULL, AfterHandleRename::kFailed},
      {ERROR_PATH_NOT_FOUND, AfterHandleRename::kFailed},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win32::AfterRenameThroughHandle(c.answer), c.next) << c.answer;
}

}  // namespace
}  // namespace kepstamp
