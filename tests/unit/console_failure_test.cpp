// A run whose console output is lost: the work goes on, and the end of the
// run reports the loss, unless the run already failed for another reason.
#include <gtest/gtest.h>

#include "app/run_sequence.h"
#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;
using testing::RegularFile;

TEST(LostConsoleOutput, TheRunDoesItsWorkThenFails) {
  FakeSystem system;
  system.command_text = "SALES";
  system.console_failure = kDiskFull;
  system.directory = {RegularFile("SALES.001")};
  system.copy_outcomes["SALES.001"].status = CopyStatus::kSameFile;
  EXPECT_EQ(RunKepstamp(system), 255);
  EXPECT_EQ(system.calls, (std::vector<std::string>{
                              "tidy", "copy SALES.001 SALE0195.001",
                              "log Kepstamp.log", "marker Kepstamp.run"}));
  EXPECT_EQ(system.console,
            "File cannot be copied onto itself\n"
            "\nDisk full in module KEPSTAMP at address 0007:0010\n");
}

TEST(LostConsoleOutput, AnEarlierFailureIsTheOneReported) {
  FakeSystem system;
  system.command_text = "SALES";
  system.console_failure = kDeviceIoError;
  system.directory = {RegularFile("SALES.001")};
  system.log_failed_step = RecordStep::kLogOpen;
  system.log_failure = kPathFileAccessError;
  EXPECT_EQ(RunKepstamp(system), 255);
  EXPECT_EQ(system.console,
            "\nPath/File access error in module KEPSTAMP at address "
            "0004:0010\n");
}

}  // namespace
}  // namespace kepstamp
