// The log's line through a record file's handle: each primitive in its
// order, the part that failed named, and a line that cannot be written
// whole taken back.
#include "records/log_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RecordCall;

TEST(AddLogLine, OneWriteUnderTheLockWhereTheRulePutsItThenFlushAndClose) {
  FakeSystem system;
  system.record_contents["Kepstamp.log"] = std::string(200, 'x') + "\x1a";
  EXPECT_FALSE(AddLogLine(system, "Kepstamp.log", "second\r\n"));
  EXPECT_EQ(system.record_contents["Kepstamp.log"],
            std::string(200, 'x') + "second\r\n");
  EXPECT_EQ(system.record_calls,
            (std::vector<std::string>{
                "log open", "log lock exclusive of every byte", "log size",
                "log read 128 at 73", "log write 8 at 200", "log flush",
                "log close"}));

  // A file system without locks gets the line all the same.
  FakeSystem unlocked;
  unlocked.no_locks = true;
  EXPECT_FALSE(AddLogLine(unlocked, "Kepstamp.log", "line\r\n"));
  EXPECT_EQ(unlocked.record_contents["Kepstamp.log"], "line\r\n");
}

TEST(AddLogLine, EachPartThatFailsIsNamed) {
  struct Case {
    RecordCall call;
    Failed failed;
  };
  const Case cases[] = {
      {RecordCall::kOpen, Failed::kLogOpen},
      {RecordCall::kLock, Failed::kLogLock},
      {RecordCall::kSize, Failed::kLogWrite},
      {RecordCall::kRead, Failed::kLogWrite},
      {RecordCall::kClose, Failed::kLogClose},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.record_contents["Kepstamp.log"] = "first\r\n";
    system.failure_reason = "the words";
    system.log_faults[c.call] = {kDeviceIoError};
    RecordResult logged = AddLogLine(system, "Kepstamp.log", "second\r\n");
    EXPECT_EQ(logged.failure, kDeviceIoError);
    EXPECT_EQ(logged.what, c.failed);
    EXPECT_EQ(logged.file, "Kepstamp.log");
    EXPECT_EQ(logged.reason, "the words");
    const std::string before_close =
        c.call == RecordCall::kClose ? "first\r\nsecond\r\n" : "first\r\n";
    EXPECT_EQ(system.record_contents["Kepstamp.log"], before_close);
  }
}

// The log is left as near its old bytes as can be: the bytes the line went
// over put back, the old length cut back to even when they could not be,
// then a flush. A write fails here after taking half of its bytes.
TEST(AddLogLine, ALineNotWrittenWholeIsTakenBack) {
  struct Case {
    const char* what;
    std::string before;
    std::map<RecordCall, std::vector<int>> faults;
    Failed failed;
    std::string after;
    std::vector<std::string> last_calls;
  };
  const int full = kDiskFull;
  const Case cases[] = {
      {"at the end",
       "first\r\n",
       {{RecordCall::kWrite, {full}}},
       Failed::kLogWrite,
       "first\r\n",
       {"log write 8 at 7", "log cut to 7", "log flush"}},
      {"over the mark",
       "first\r\n\x1a",
       {{RecordCall::kWrite, {full}}},
       Failed::kLogWrite,
       "first\r\n\x1a",
       {"log write 8 at 7", "log write 1 at 7", "log cut to 8", "log flush"}},
      {"not flushed",
       "first\r\n\x1a",
       {{RecordCall::kFlush, {kDeviceIoError}}},
       Failed::kLogFlush,
       "first\r\n\x1a",
       {"log flush", "log write 1 at 7", "log cut to 8", "log flush"}},
      {"the mark not put back: cut all the same",
       "first\r\n\x1a",
       {{RecordCall::kWrite, {full, full}}},
       Failed::kLogWrite,
       "first\r\ns",
       {"log write 1 at 7", "log cut to 8", "log flush"}},
      {"not cut: flushed all the same",
       "first\r\n",
       {{RecordCall::kWrite, {full}}, {RecordCall::kTruncate, {full}}},
       Failed::kLogWrite,
       "first\r\nseco",
       {"log cut to 7", "log flush"}},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.record_contents["Kepstamp.log"] = c.before;
    system.log_faults = c.faults;
    RecordResult logged = AddLogLine(system, "Kepstamp.log", "second\r\n");
    EXPECT_EQ(logged.what, c.failed) << c.what;
    EXPECT_EQ(system.record_contents["Kepstamp.log"], c.after) << c.what;
    ASSERT_GE(system.record_calls.size(), c.last_calls.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(
                  system.record_calls.end() - c.last_calls.size(),
                  system.record_calls.end()),
              c.last_calls)
        << c.what;
  }
}

// An append-only log grows only at its end: a line that belongs over a mark
// is refused before anything is written, and what a failed write took stays,
// since the log can be neither written over nor cut.
TEST(AddLogLine, AnAppendOnlyLogTakesALineAtItsEndOnly) {
  FakeSystem marked;
  marked.log_appends = true;
  marked.record_contents["Kepstamp.log"] = "first\r\n\x1a";
  RecordResult refused = AddLogLine(marked, "Kepstamp.log", "second\r\n");
  EXPECT_EQ(refused.failure, kPathFileAccessError);
  EXPECT_EQ(refused.what, Failed::kLogOpen);
  EXPECT_EQ(refused.reason, "the log is append-only and ends in a mark");
  EXPECT_EQ(marked.record_contents["Kepstamp.log"], "first\r\n\x1a");
  EXPECT_EQ(marked.logged_line, "");

  FakeSystem full;
  full.log_appends = true;
  full.record_contents["Kepstamp.log"] = "first\r\n";
  full.log_faults[RecordCall::kWrite] = {kDiskFull};
  EXPECT_EQ(AddLogLine(full, "Kepstamp.log", "second\r\n").what,
            Failed::kLogWrite);
  EXPECT_EQ(full.record_contents["Kepstamp.log"], "first\r\nseco");
  EXPECT_EQ(full.record_calls.back(), "log write 8 at 7");
}

}  // namespace
}  // namespace kepstamp
