// The console on Windows: a line on standard error is written, and a run
// whose output was never refused has no reason to give for it.
#include <gtest/gtest.h>

#include "platform/host_system.h"

namespace kepstamp {
namespace {

TEST(Win32Console, ALineOnStandardErrorIsWritten) {
  HostConsole console;
  EXPECT_TRUE(console.WriteDiagnostic("kepstamp: a test line\n").ok());
  EXPECT_EQ(console.LostOutputReason(), "");
}

}  // namespace
}  // namespace kepstamp
