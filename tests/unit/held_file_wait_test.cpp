// The wait for a held file: over when the holder lets go, at once for an
// error that is no hold, and after about ten seconds of the monotonic clock
// however long each pause takes, or of pauses should that clock stand still.
#include "platform/held_file_wait.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kepstamp {
namespace {

constexpr int kHeld = 11;
constexpr int kOtherError = 22;

// A clock that only the pauses move, each by as much as the test says.
struct FakeTime {
  static inline std::int64_t now = 0;
  static inline std::int64_t each_pause_takes = 0;
  static inline int pauses = 0;

  static std::int64_t Now() { return now; }
  static void Pause(std::int64_t) {
    ++pauses;
    now += each_pause_takes;
  }
};

// Waits on a file that answers kHeld for so many tries, then `last`.
int Wait(std::int64_t each_pause_takes, int held_tries, int last = 0) {
  FakeTime::now = 1'000'000;
  FakeTime::each_pause_takes = each_pause_takes;
  FakeTime::pauses = 0;
  const HeldFileWait wait{10, &FakeTime::Pause, &FakeTime::Now};
  int tries = 0;
  return RetriedWhileHeld(
      wait, [&] { return ++tries <= held_tries ? kHeld : last; },
      [](int error) { return error == kHeld; });
}

TEST(RetriedWhileHeld, EndsWhenTheHolderLetsGoOrAtAnotherError) {
  EXPECT_EQ(Wait(10, 3), 0);
  EXPECT_EQ(FakeTime::pauses, 3);
  EXPECT_EQ(Wait(10, 0, kOtherError), kOtherError);
  EXPECT_EQ(FakeTime::pauses, 0);
}

TEST(RetriedWhileHeld, EndsAfterTenSecondsOfTheClockHoweverLongThePauses) {
  // A loaded machine, whose pauses last far longer than asked, cannot
  // stretch the wait: four pauses of 2.5 s make it up.
  EXPECT_EQ(Wait(2'500, 1'000'000), kHeld);
  EXPECT_EQ(FakeTime::pauses, 4);
  // As asked: a thousand pauses of 10 ms.
  EXPECT_EQ(Wait(10, 1'000'000), kHeld);
  EXPECT_EQ(FakeTime::pauses, 1'000);
  // A clock that stands still: the pauses themselves end the wait.
  EXPECT_EQ(Wait(0, 1'000'000), kHeld);
  EXPECT_EQ(FakeTime::pauses, 1'000);
}

}  // namespace
}  // namespace kepstamp
