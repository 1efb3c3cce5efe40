// The log line, the end-of-file rule and the order of the record writes.
#include "records/activity_log.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

// Month, day and year take two digits each and the clock runs on 12 hours: hour 23 prints as 11 PM
// and hour 0 as 12 AM. The last field of each DateTime is the weekday, 3 for Tuesday, which the
// line leaves out.
TEST(FormatLogLine, Layout) {
  DateTime when{1995, 1, 31, 23, 58, 0, 3};
  EXPECT_EQ(FormatLogLine("SALES", "SALE0195", when),
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM");
  DateTime morning{2000, 7, 4, 0, 5, 0, 3};
  EXPECT_EQ(FormatLogLine("A", "AA070400", morning),
            "A was Copied to AA070400 on 07/04/00 at 12:05 AM");
}

// The tail holds the file's last bytes, so its first byte sits at size minus the tail's length.
// With 5 bytes of a 1000-byte file and the mark at index 2, the offset is 1000 - 5 + 2 = 997;
// without a mark it is the size itself.
TEST(LogLineOffset, FirstCtrlZOfTheLast128BytesElseTheEnd) {
  const std::string z(1, '\x1a');
  struct Case {
    std::string tail;
    std::uint64_t size;
    std::uint64_t offset;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"line\r\n", 6, 6},
      {"line\r\n" + z, 7, 6},
      {z, 1, 0},
      {"ab" + z + "cd" + z, 6, 2},  // the first mark in the window
      {"ab" + z + "cd", 1000, 1000 - 5 + 2},
      {std::string(128, 'x'), 5000, 5000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogLineOffset(c.tail, c.size), c.offset) << c.tail.size();
}

TEST(WriteLogLine, TheLineGoesToTheLogOfTheNamesTheListingFound) {
  FakeSystem system;
  system.record_contents["KEPSTAMP.LOG"] = "an earlier line\r\n";
  // The spelling found in the listing is kept for later writes, and the .bak name is not taken for
  // the log.
  RecordNames names = FindRecordNamesIn({RegularFile("KEPSTAMP.LOG"),
                                         RegularFile("kepstamp.RUN"),
                                         RegularFile("Kepstamp.log.bak")});
  // A result converts to true on failure, so EXPECT_FALSE means the line was written.
  EXPECT_FALSE(
      WriteLogLine(system, system, system, names, "SALES", "SALE0195"));
  EXPECT_EQ(system.calls, std::vector<std::string>{"log KEPSTAMP.LOG"});
  EXPECT_EQ(system.logged_line,
            "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM\r\n");
  // No listing at all: the run's own told the names.
  EXPECT_EQ(system.listings, 0);
  EXPECT_EQ(system.directory_syncs, 0);
  // The marker may be made anew, whatever the listing found: one flush.
  EXPECT_FALSE(RecreateMarker(system, system, names));
  EXPECT_EQ(system.calls, (std::vector<std::string>{"log KEPSTAMP.LOG",
                                                    "marker kepstamp.RUN"}));
  EXPECT_EQ(system.directory_syncs, 1);

  // A log found empty may have been made just now: it is flushed too.
  FakeSystem emptied;
  // These names come from a listing that had the log, yet this system holds no content for it: the
  // flush here hangs on the log being empty.
  RecordNames found = names;
  EXPECT_FALSE(
      WriteLogLine(emptied, emptied, emptied, found, "SALES", "SALE0195"));
  EXPECT_EQ(emptied.directory_syncs, 1);
}

// The same names pass from call to call: the first line makes the log and flushes the directory,
// the second adds no flush, and the new marker brings the count to two.
TEST(WriteLogLine, NewRecordFilesGetTheUsualSpellingAndAFlushOnce) {
  FakeSystem system;
  RecordNames names;
  for (int line = 0; line < 2; ++line)
    EXPECT_FALSE(
        WriteLogLine(system, system, system, names, "SALES", "SALE0195"));
  EXPECT_TRUE(names.log_exists);
  EXPECT_EQ(system.directory_syncs, 1);
  EXPECT_FALSE(RecreateMarker(system, system, names));
  EXPECT_TRUE(names.marker_exists);
  EXPECT_EQ(system.calls,
            (std::vector<std::string>{"log Kepstamp.log", "log Kepstamp.log",
                                      "marker Kepstamp.run"}));
  EXPECT_EQ(system.directory_syncs, 2);
}

TEST(WriteLogLine, EachPartThatFailsIsNamed) {
  FakeSystem log_fails;
  log_fails.log_faults[testing::RecordCall::kOpen] = {75};
  RecordNames names;
  RecordResult recorded =
      WriteLogLine(log_fails, log_fails, log_fails, names, "SALES", "SALE0195");
  EXPECT_EQ(recorded.failure, 75);
  EXPECT_EQ(recorded.what, Failed::kLogOpen);
  EXPECT_FALSE(names.log_exists);

  FakeSystem out_of_range;
  out_of_range.clock.year = 2079;
  recorded = WriteLogLine(out_of_range, out_of_range, out_of_range, names,
                          "SALES", "SALE0195");
  EXPECT_EQ(recorded.failure, kIllegalFunctionCall);
  EXPECT_EQ(recorded.what, Failed::kLogClockRange);
  EXPECT_EQ(recorded.clock.year, 2079);
  // The clock is checked before the log is touched: 2079 is one year past the supported range, and
  // no call was made.
  EXPECT_TRUE(out_of_range.calls.empty());

  FakeSystem unflushed;
  unflushed.sync_failure = kDeviceIoError;
  recorded =
      WriteLogLine(unflushed, unflushed, unflushed, names, "SALES", "SALE0195");
  // This system starts without log content, so the line needs the flush that is set to fail.
  EXPECT_EQ(recorded.what, Failed::kDirectoryFlush);

  FakeSystem marker_fails;
  marker_fails.marker_failure = kPathFileAccessError;
  recorded = RecreateMarker(marker_fails, marker_fails, names);
  EXPECT_EQ(recorded.what, Failed::kMarker);
  EXPECT_EQ(recorded.file, "Kepstamp.run");
}

}  // namespace
}  // namespace kepstamp
