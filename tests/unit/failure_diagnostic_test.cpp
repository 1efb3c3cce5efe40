// The line on standard error after a failure report: one for each thing
// that can fail, with its file, directory, reason and point.
#include "app/failure_diagnostic.h"

#include <gtest/gtest.h>

#include <string>

namespace kepstamp {
namespace {

// Builds failures by hand and compares the whole line that FormatFailureDiagnostic makes of each
// with the expected text. Of fills in the number, the failing point, the name and the reason; Copy
// and AtClock start from its result and add a target or a clock reading. The directory is not part
// of a Failure, so each call passes it beside one. A table covers the wording of the failing
// points, and two more tests cover control characters in names and an empty directory.
Failure Of(int number, Failed what, std::string name = {},
           std::string reason = {}) {
  // No address is given here: it follows from the failing point. With the same number, kDiskFull,
  // Failed::kCopy reads 0003:0010 and Failed::kCatchUpCopy reads 0003:0020.
  Failure failure{number, what};
  failure.name = std::move(name);
  failure.reason = std::move(reason);
  return failure;
}

// The number, source, target and reason are the same for each copy failure, so the rows made with
// it differ by the failing point alone, and so must their words and addresses.
Failure Copy(Failed what) {
  Failure failure = Of(kDiskFull, what, "SALES.001", "No space left on device");
  failure.target = "SALE0195.001";
  return failure;
}

// The reason may stay empty: for a clock out of range the line explains itself with the reading
// and the permitted years, and has no colon and reason after it.
Failure AtClock(Failed what, const DateTime& clock, std::string reason = {}) {
  Failure failure = Of(kIllegalFunctionCall, what, {}, reason);
  failure.clock = clock;
  return failure;
}

TEST(FormatFailureDiagnostic, OneLineForEachFailingPoint) {
  struct Case {
    Failure failure;
    std::string line;
  };
  // The first day past the upper bound, 2078. The 5 is the seconds, shown padded as 00:00:05; the
  // last 1 is the weekday, which the line leaves out.
  const DateTime late{2079, 1, 1, 0, 0, 5, 1};
  // The brackets that end a line hold the text of the number and the address of the failing point.
  // A reason usually follows a colon, but for a set name it is the rest of the sentence, and an
  // empty name drops its quotes. A failed read names the source and a failed make names the
  // target, while a plain copy failure names both. The last row is built from an address instead
  // of a failing point, so its line can only say that the run failed.
  const Case cases[] = {
      {Of(kIllegalFunctionCall, Failed::kSignals, {}, "Invalid argument"),
       "cannot set the run's signals: Invalid argument (Illegal function call "
       "at 0007:0020)"},
      {Of(kIllegalFunctionCall, Failed::kClock, {},
          "the clock cannot be read as a local time"),
       "cannot read the clock: the clock cannot be read as a local time "
       "(Illegal function call at 0001:0010)"},
      {AtClock(Failed::kClockRange, late),
       "the clock reads 2079-01-01 00:00:05, a date outside the years 1753 to "
       "2078 (Illegal function call at 0001:0010)"},
      {AtClock(Failed::kLocalDay, DateTime{1995, 1, 31},
               "the date has no local time"),
       "cannot find when 1995-01-31 ended in local time: the date has no "
       "local time (Illegal function call at 0001:0010)"},
      {Of(kIllegalFunctionCall, Failed::kLogClock),
       "cannot read the clock for the log line (Illegal function call at "
       "0001:0020)"},
      {AtClock(Failed::kLogClockRange, DateTime{1752, 12, 31, 23, 59, 59, 1}),
       "the clock reads 1752-12-31 23:59:59 for the log line, a date outside "
       "the years 1753 to 2078 (Illegal function call at 0001:0020)"},
      {Of(kBadFileName, Failed::kSetName, "PAYROLL2024",
          "is longer than eight characters"),
       "the set name \"PAYROLL2024\" is longer than eight characters (Bad "
       "file name at 0002:0010)"},
      {Of(kBadFileName, Failed::kSetName, "", "is empty"),
       "the set name is empty (Bad file name at 0002:0010)"},
      {Of(kDeviceUnavailable, Failed::kDriveLetter, "C:SALES",
          "starts with a drive letter"),
       "the set name \"C:SALES\" starts with a drive letter (Device "
       "unavailable at 0002:0020)"},
      {Of(kPathNotFound, Failed::kListing, {}, "No such file or directory"),
       "cannot read the directory /srv/accounts: No such file or directory "
       "(Path not found at 0002:0030)"},
      {Copy(Failed::kCopy),
       "cannot copy SALES.001 to SALE0195.001 in /srv/accounts: No space left "
       "on device (Disk full at 0003:0010)"},
      {Copy(Failed::kCopyRead),
       "cannot read SALES.001: No space left on device (Disk full at "
       "0003:0010)"},
      {Copy(Failed::kCopyMake),
       "cannot make SALE0195.001 in /srv/accounts: No space left on device "
       "(Disk full at 0003:0010)"},
      {Copy(Failed::kCatchUpCopy),
       "cannot make the catch-up copy of SALES.001 as SALE0195.001 in "
       "/srv/accounts: No space left on device (Disk full at 0003:0020)"},
      {Copy(Failed::kCatchUpRead),
       "cannot read SALES.001 for its catch-up copy SALE0195.001: No space "
       "left on device (Disk full at 0003:0020)"},
      {Copy(Failed::kCatchUpMake),
       "cannot make the catch-up copy SALE0195.001 in /srv/accounts: No space "
       "left on device (Disk full at 0003:0020)"},
      {Of(kDeviceIoError, Failed::kDirectoryFlush, {}, "Input/output error"),
       "cannot flush the directory /srv/accounts to disk: Input/output error "
       "(Device I/O error at 0005:0020)"},
      {Of(kPermissionDenied, Failed::kHistory, "Kepstamp.log",
          "Resource temporarily unavailable"),
       "cannot read Kepstamp.log in /srv/accounts for the catch-up: Resource "
       "temporarily unavailable (Permission denied at 0004:0040)"},
      {Of(kPermissionDenied, Failed::kLogOpen, "Kepstamp.log",
          "Read-only file system"),
       "cannot write Kepstamp.log in /srv/accounts: Read-only file system "
       "(Permission denied at 0004:0010)"},
      {Of(kPermissionDenied, Failed::kLogLock, "KEPSTAMP.LOG",
          "the log stayed locked"),
       "cannot lock KEPSTAMP.LOG in /srv/accounts: the log stayed locked "
       "(Permission denied at 0004:0020)"},
      {Of(kDiskFull, Failed::kLogWrite, "Kepstamp.log",
          "No space left on device"),
       "cannot add the line to Kepstamp.log in /srv/accounts: No space left "
       "on device (Disk full at 0004:0020)"},
      {Of(kDeviceIoError, Failed::kLogFlush, "Kepstamp.log",
          "Input/output error"),
       "cannot flush Kepstamp.log in /srv/accounts to disk: Input/output "
       "error (Device I/O error at 0004:0030)"},
      {Of(kDeviceIoError, Failed::kLogClose, "Kepstamp.log",
          "Input/output error"),
       "cannot close Kepstamp.log in /srv/accounts: Input/output error "
       "(Device I/O error at 0004:0030)"},
      {Of(kPathFileAccessError, Failed::kMarker, "Kepstamp.run",
          "the file has another hard link"),
       "cannot write Kepstamp.run in /srv/accounts: the file has another hard "
       "link (Path/File access error at 0005:0010)"},
      {Of(kDeviceIoError, Failed::kConsole, {}, "Broken pipe"),
       "a message could not be written to standard output: Broken pipe "
       "(Device I/O error at 0007:0010)"},
      {Of(kOutOfMemory, Failed::kMemory),
       "memory exhausted (Out of memory at 0006:0010)"},
      {Failure{kDiskFull, kPointCopy},
       "the run failed (Disk full at 0003:0010)"},
  };
  // The program's name and the newline are added here, so that the table holds only what differs.
  // The expected line is also the failure message, which tells which row went wrong.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFailureDiagnostic(c.failure, "/srv/accounts"),
              "kepstamp: " + c.line + "\n")
        << c.line;
  }
}

// A control character in a name or a directory comes out as a backslash, an x and two upper-case
// hex digits: byte 1B becomes \x1B. Printed raw, an escape could act on the terminal.
TEST(FormatFailureDiagnostic, NamesAreShownAsOnTheConsole) {
  Failure failure = Of(kPathFileAccessError, Failed::kLogOpen, "Kepstamp.log",
                       "Permission denied");
  EXPECT_EQ(FormatFailureDiagnostic(failure, "/srv/\x1b]0;owned\x07"),
            "kepstamp: cannot write Kepstamp.log in /srv/\\x1B]0;owned\\x07: "
            "Permission denied (Path/File access error at 0004:0010)\n");
  Failure copy = Copy(Failed::kCopy);
  // A raw newline here would break the diagnostic in two, and it must stay one line for each
  // failure.
  copy.name = "SALES.\n01";
  EXPECT_EQ(FormatFailureDiagnostic(copy, "/srv"),
            "kepstamp: cannot copy SALES.\\x0A01 to SALE0195.001 in /srv: No "
            "space left on device (Disk full at 0003:0010)\n");
}

// An empty directory text stands for a path that could not be read. It changes the wording in both
// places where a path can stand: as the thing being read, and after "in".
TEST(FormatFailureDiagnostic, ADirectoryThatCannotBeNamedIsTheCurrentOne) {
  EXPECT_EQ(
      FormatFailureDiagnostic(
          Of(kPathNotFound, Failed::kListing, {}, "No such file"), ""),
      "kepstamp: cannot read the current directory: No such file (Path not "
      "found at 0002:0030)\n");
  EXPECT_EQ(FormatFailureDiagnostic(Copy(Failed::kCopy), ""),
            "kepstamp: cannot copy SALES.001 to SALE0195.001 in the current "
            "directory: No space left on device (Disk full at 0003:0010)\n");
}

}  // namespace
}  // namespace kepstamp
