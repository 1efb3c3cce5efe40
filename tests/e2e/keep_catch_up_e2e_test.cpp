// /K:n with the catch-up, on the real program: a catch-up that failed is
// taken up by the next run, which still makes only the last n missed
// period ends and removes old copies only once nothing failed; a marker
// that cannot be made removes nothing; an early copy completed counts
// among the copies kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

// What a preview lists under its old copies' line, one name a line.
std::set<std::string> Listed(const std::string& out) {
  std::set<std::string> listed;
  const std::size_t head = out.find("Old copies, keeping those of ");
  EXPECT_NE(head, std::string::npos) << out;
  if (head == std::string::npos) return listed;
  std::size_t at = out.find('\n', head) + 1;
  while (out.compare(at, 2, "  ") == 0) {
    const std::size_t comma = out.find(", of ", at);
    listed.insert(out.substr(at + 2, comma - at - 2));
    at = out.find('\n', at) + 1;
  }
  return listed;
}

class KeepWithCatchUp : public RunTest {};

// DAY daily, kept for 3, last recorded on 01/20 and off until the 25th:
// of the four missed days only the last three are due. The copy of the
// 23rd fails (a disk that fails under that name): the run stops its
// catch-up there, writes no later line, still makes today's copy, and
// removes nothing. The next evening takes up the 23rd and the 24th,
// records the 25th from the copy made already, copies the 26th, and only
// then removes the copies older than the three newest period ends: never
// the 21st, which no run was due to make.
TEST_F(KeepWithCatchUp, AFailedCatchUpIsTakenUpAndOnlyThenPruned) {
  const std::vector<std::string> args = {"DAY", "/D", "/C", "/K:3"};
  dir_.Write("DAY.001", "day\n");
  dir_.SetModified("DAY.001", Utc(1995, 1, 10, 12));
  for (int day : {18, 19, 20}) {
    const std::string copy = "DY01" + std::to_string(day) + "95.001";
    dir_.Write(copy, "day\n");
    dir_.SetModified(copy, Utc(1995, 1, day, 23, 55));
  }
  const std::string history =
      LogLine("DAY", "DY012095", "01/20/95 at 11:55 PM");
  dir_.Write("Kepstamp.log", history);

  RunOptions faulty = At("1995-01-25 23:55:00");
  faulty.preload = {KEPSTAMP_REFUSE_SHIM};
  faulty.extra_environment = {"KEPSTAMP_TEST_REFUSE=DY012395.001",
                              "KEPSTAMP_TEST_REFUSE_ERRNO=5"};
  RunResult first = RunKepstamp(dir_, args, faulty);
  EXPECT_EQ(first.exit_code, 255) << first.out << first.err;
  const std::string first_log =
      history + LogLine("DAY", "DY012295", "01/25/95 at 11:55 PM");
  EXPECT_EQ(dir_.Read("Kepstamp.log"), first_log);
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"DAY.001", "DY011895.001", "DY011995.001",
                                      "DY012095.001", "DY012295.001",
                                      "DY012595.001", "Kepstamp.log"}));

  // The preview of the next evening lists what that run then removes.
  const std::vector<std::string> removed = {"DY011895.001", "DY011995.001",
                                            "DY012095.001", "DY012295.001",
                                            "DY012395.001"};
  std::vector<std::string> preview_args = args;
  preview_args.push_back("/P");
  RunResult preview =
      RunKepstamp(dir_, preview_args, At("1995-01-26 23:55:00"));
  EXPECT_EQ(preview.exit_code, 1) << preview.out;  // the 25th has no line
  EXPECT_EQ(Listed(preview.out),
            std::set<std::string>(removed.begin(), removed.end()));

  RunResult second = RunKepstamp(dir_, args, At("1995-01-26 23:55:00"));
  EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            first_log + LogLine("DAY", "DY012395", "01/26/95 at 11:55 PM") +
                LogLine("DAY", "DY012495", "01/26/95 at 11:55 PM") +
                LogLine("DAY", "DY012595", "01/26/95 at 11:55 PM") +
                LogLine("DAY", "DY012695", "01/26/95 at 11:55 PM"));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "DAY.001", "DY012495.001", "DY012595.001",
                             "DY012695.001", "Kepstamp.log", "Kepstamp.run"}));
  for (const char* copy : {"DY012495.001", "DY012595.001", "DY012695.001"})
    EXPECT_EQ(dir_.Read(copy), "day\n") << copy;
}

// A marker that cannot be made fails the run after every copy and line:
// a failed run, which removes no old copy.
TEST_F(KeepWithCatchUp, AMarkerThatCannotBeMadeRemovesNothing) {
  dir_.Write("DAY.001", "day\n");
  dir_.SetModified("DAY.001", Utc(1995, 1, 10, 12));
  dir_.Write("DY011995.001", "day\n");
  dir_.SetModified("DY011995.001", Utc(1995, 1, 19, 23, 55));
  dir_.Write("Kepstamp.log",
             LogLine("DAY", "DY011995", "01/19/95 at 11:55 PM"));
  ASSERT_EQ(::mkdir(dir_.PathOf("Kepstamp.run").c_str(), 0755), 0);
  RunResult result =
      RunKepstamp(dir_, {"DAY", "/D", "/C", "/K:1"}, At("1995-01-21 23:55:00"));
  EXPECT_EQ(result.exit_code, 255) << result.out;
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "DAY.001", "DY011995.001", "DY012095.001",
                             "DY012195.001", "Kepstamp.log", "Kepstamp.run"}));
}

// SALES monthly, kept for 2, whose April copy was taken at boot on the
// 30th: the next copying day's catch-up completes it with the afternoon's
// data, and the completed copy, of April's data, counts among the two
// kept; March's goes.
TEST_F(KeepWithCatchUp, AnEarlyCopyCompletedIsKept) {
  dir_.Write("SALES.001", "april, evening\n");
  dir_.SetModified("SALES.001", Utc(1995, 4, 30, 14));
  dir_.Write("SALE0495.001", "april, morning\n");
  dir_.SetModified("SALE0495.001", Utc(1995, 4, 29, 18));
  dir_.Write("SALE0395.001", "march\n");
  dir_.SetModified("SALE0395.001", Utc(1995, 3, 31, 18));
  dir_.Write("Kepstamp.log",
             "SALES was Copied to SALE0395 on 03/31/95 at 11:00 PM\r\n"
             "SALES was Copied to SALE0495 on 04/30/95 at 8:30 AM\r\n");
  RunResult result =
      RunKepstamp(dir_, {"SALES", "/C", "/K:2"}, At("1995-05-31 23:00:00"));
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{
                             "Kepstamp.log", "Kepstamp.run", "SALE0495.001",
                             "SALE0595.001", "SALES.001"}));
  EXPECT_EQ(dir_.Read("SALE0495.001"), "april, evening\n");
}

}  // namespace
}  // namespace kepstamp::e2e
