// The console remembers the first line of output that was lost, for the
// run's end to report, whatever the system below it.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/doubles/default_system.h"

namespace kepstamp {
namespace {

// A console whose writes lose what the test lines up: one answer a write.
class ScriptedConsole : public testing::DefaultSystem {
 public:
  std::deque<LostOutput> answers;
  std::string reasons_asked;

 protected:
  LostOutput WriteOutput(std::string_view) override {
    if (answers.empty()) return LostOutput{};
    const LostOutput next = answers.front();
    answers.pop_front();
    return next;
  }
  std::string ReasonForLostOutput(int code) override {
    reasons_asked += std::to_string(code) + " ";
    return "reason " + std::to_string(code);
  }
};

TEST(Console, TheFirstLostLineIsTheOneRemembered) {
  ScriptedConsole console;
  EXPECT_EQ(console.LostOutputFailure(), kNoFailure);
  EXPECT_EQ(console.LostOutputReason(), "");
  console.answers = {{}, {kDiskFull, 28}, {}, {kDeviceIoError, 32}};
  EXPECT_TRUE(console.WriteConsole("one\n").ok());
  EXPECT_EQ(console.WriteConsole("two\n").failure, kDiskFull);
  EXPECT_TRUE(console.WriteConsole("three\n").ok());
  EXPECT_EQ(console.WriteConsole("four\n").failure, kDeviceIoError);
  EXPECT_EQ(console.LostOutputFailure(), kDiskFull);
  // The words are made only when asked, from the first line's own code.
  EXPECT_EQ(console.reasons_asked, "");
  EXPECT_EQ(console.LostOutputReason(), "reason 28");
}

}  // namespace
}  // namespace kepstamp
