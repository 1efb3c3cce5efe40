// The system's error codes as the failure numbers a run reports.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/errno_failures.h"

namespace kepstamp {
namespace {

// Runs a table of system error codes through five functions that turn them into failure numbers,
// one function for each kind of operation. The operation matters as well as the code: ENOENT is 76
// on a plain open and 53 on the open of an existing file.
TEST(PosixErrnoFailures, EachCodeHasItsNumberOnOpenWriteAndListing) {
  struct Case {
    int error;
    int on_open, on_existing_open, on_write, on_listing, on_attributes;
  };
  // The numbers follow the order of the fields in Case, so a swapped pair would still compile.
  const Case cases[] = {
      {ENOENT, 76, 53, 57, 76, 75},  {ENOTDIR, 76, 76, 57, 76, 75},
      {EACCES, 75, 75, 75, 75, 75},  {EISDIR, 75, 75, 75, 75, 75},
      {ELOOP, 75, 75, 75, 75, 75},   {EPERM, 75, 75, 75, 75, 75},
      {EROFS, 70, 70, 70, 70, 70},   {ETXTBSY, 70, 70, 70, 70, 70},
      {EAGAIN, 70, 70, 70, 70, 70},  {ENOLCK, 70, 70, 70, 70, 70},
      {ENOSPC, 61, 61, 61, 61, 61},  {EDQUOT, 61, 61, 61, 61, 61},
      {EFBIG, 61, 61, 61, 61, 61},   {EMFILE, 67, 67, 67, 67, 67},
      {ENFILE, 67, 67, 67, 67, 67},  {EIO, 57, 57, 57, 57, 57},
      {ENOMEM, 7, 7, 7, 7, 7},       {ENAMETOOLONG, 64, 64, 64, 64, 64},
      {EBADMSG, 75, 75, 57, 57, 75},  // anything else: 75 opening, 57 writing
  };
  for (const Case& c : cases) {
    // Names the code in a failure, as the five checks below print just the numbers.
    SCOPED_TRACE(std::strerror(c.error));
    EXPECT_EQ(FailureForOpen(c.error), c.on_open);
    EXPECT_EQ(FailureForExistingOpen(c.error), c.on_existing_open);
    EXPECT_EQ(FailureForWrite(c.error), c.on_write);
    EXPECT_EQ(FailureForListing(c.error), c.on_listing);
    EXPECT_EQ(FailureForAttributes(c.error), c.on_attributes);
  }
  EXPECT_EQ(FailedWithErrno(61, ENOSPC).reason, std::strerror(ENOSPC));
}

}  // namespace
}  // namespace kepstamp
