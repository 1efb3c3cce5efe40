// Names chosen by an attacker who may create files in the data directory:
// 100,000 of them built to collide in the standard library's string hash,
// whose seed is fixed, must not make a day's run slower than the same
// number of ordinary names makes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/colliding_names.h"

namespace kepstamp::e2e {
namespace {

constexpr int kNames = 100000;

void MakeEmptyFiles(const TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    int fd = ::open(dir.PathOf(name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
  }
}

// The shortest of a few runs of a day that copies nothing, and the last
// run's result.
double FastestQuietDay(const TempDir& dir, RunResult* last) {
  double fastest = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    *last = RunKepstamp(dir, {"SALES"}, At("1995-02-01 09:15:00"));
    const std::chrono::duration<double> took =
        std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

class CraftedNames : public RunTest {};

TEST_F(CraftedNames, NamesBuiltToCollideCostNoMoreThanOrdinaryOnes) {
  if (UnderWrapper()) GTEST_SKIP() << "timed, and too slow under a wrapper";
  const std::vector<std::string> crafted = testing::CollidingNames(kNames);
  // The names are what they claim to be: one hash for all of them.
  const std::size_t hash = std::hash<std::string>()(crafted.front());
  for (const std::string& name : crafted)
    ASSERT_EQ(std::hash<std::string>()(name), hash);
  MakeEmptyFiles(dir_, crafted);
  TempDir ordinary;
  MakeEmptyFiles(ordinary, testing::OrdinaryNames(kNames));

  RunResult result;
  const double baseline = FastestQuietDay(ordinary, &result);
  EXPECT_EQ(result.exit_code, 0);
  const double hostile = FastestQuietDay(dir_, &result);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  // Colliding in a hash table, every lookup would scan them all: seconds
  // against a few tenths.
  EXPECT_LT(hostile, 3 * baseline)
      << "crafted " << hostile << " s, ordinary " << baseline << " s";
}

}  // namespace
}  // namespace kepstamp::e2e
