// The failure texts, the report line and the key prompt.
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;

TEST(FailureText, KnownNumbersHaveTheirTextOthersNone) {
  EXPECT_EQ(FailureText(kDiskFull), "Disk full");
  EXPECT_EQ(FailureText(kPathFileAccessError), "Path/File access error");
  EXPECT_EQ(FailureText(kDiskMediaError), "Disk-media error");
  for (int unknown : {0, 6, 255, -1})
    EXPECT_EQ(FailureText(unknown), "Unprintable error") << unknown;
}

TEST(FormatFailureReport, EmptyLineThenTextModuleAndAddress) {
  EXPECT_EQ(FormatFailureReport(Failure{76, 0x0F3A02C5}),
            "\nPath not found in module KEPSTAMP at address 0F3A:02C5\n");
  EXPECT_EQ(FormatFailureReport(Failure{64, kPointNameCheck}),
            "\nBad file name in module KEPSTAMP at address 0002:0010\n");
}

TEST(ReportFailure, Answers255WithoutPromptWhenRedirected) {
  FakeSystem system;
  EXPECT_EQ(ReportFailure(system, Failure{61, 0x00040020}), 255);
  EXPECT_EQ(system.console,
            "\nDisk full in module KEPSTAMP at address 0004:0020\n");
  EXPECT_EQ(system.key_waits, 0);
}

TEST(ReportFailure, WaitsForAKeyAtTheConsole) {
  FakeSystem system;
  system.interactive = true;
  EXPECT_EQ(ReportFailure(system, Failure{5, 0x00010010}), 255);
  EXPECT_EQ(system.console,
            "\nIllegal function call in module KEPSTAMP at address "
            "0001:0010\n\nHit any key to return to system\n");
  EXPECT_EQ(system.key_waits, 1);
}

}  // namespace
}  // namespace kepstamp
