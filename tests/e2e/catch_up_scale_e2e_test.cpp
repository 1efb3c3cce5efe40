// A year of catch-up over many members: the real binary plans and copies
// one period end at a time, so that it fits in the memory of one period and
// takes time in proportion to the members, not to members times periods.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

class CatchUpScale : public RunTest {};

// Members made now, in a later year than the run's clock: each changed
// after every missed Saturday, so that no catch-up copy is made.
void MakeMembers(const TempDir& dir, int count) {
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "SALES.%06d", i);
    const int fd = ::open(dir.PathOf(name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
}

// The last copy of 28 January 1995, recorded by a catch-up's line of
// 1 February: the 52 Saturdays of the year since are missed.
RunResult AYearOfWeeklyCatchUp(const TempDir& dir,
                               std::chrono::duration<double>* took) {
  dir.Write("Kepstamp.log",
            "SALES was Copied to SAL495w on 02/01/95 at 9:00 AM\r\n");
  RunOptions options = At("1996-01-31 09:00:00");
  options.address_space_limit_bytes = std::size_t{256} << 20;
  options.timeout_seconds = 300;
  const auto start = std::chrono::steady_clock::now();
  RunResult result = RunKepstamp(dir, {"SALES", "/W", "/C"}, options);
  *took = std::chrono::steady_clock::now() - start;
  return result;
}

TEST_F(CatchUpScale, AYearOfWeeklyCatchUpOverManyMembersInBoundedMemory) {
  if (UnderWrapper() || KEPSTAMP_SANITIZED)
    GTEST_SKIP() << "a wrapper's or a sanitizer's own memory does not fit "
                    "the limit, and the run is timed";
  const std::string warning =
      "kepstamp: warning: catching up 52 missed period ends back to 02/04/95; "
      "the set's last copy is of 01/28/95\n";
  TempDir few;
  MakeMembers(few, 1000);
  std::chrono::duration<double> baseline{1e9};
  for (int run = 0; run < 3; ++run) {
    std::chrono::duration<double> took{};
    RunResult result = AYearOfWeeklyCatchUp(few, &took);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.err, warning);
    baseline = std::min(baseline, took);
  }

  MakeMembers(dir_, 100000);
  std::chrono::duration<double> took{};
  RunResult result = AYearOfWeeklyCatchUp(dir_, &took);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, warning);
  // Nothing copied, nothing recorded.
  EXPECT_EQ(Names(dir_).size(), 100001u);
  EXPECT_EQ(dir_.Read("Kepstamp.log"),
            "SALES was Copied to SAL495w on 02/01/95 at 9:00 AM\r\n");
  // A hundred times the members: in proportion, with room for a busy
  // machine and for the sorts of each plan, far below their square (ten
  // thousand times).
  EXPECT_LT(took.count(), 500 * baseline.count())
      << took.count() << " s against " << baseline.count() << " s";
}

}  // namespace
}  // namespace kepstamp::e2e
