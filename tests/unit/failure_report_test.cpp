// The report line and the key prompt.
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;

TEST(FormatFailureReport, EmptyLineThenTextModuleAndAddress) {
  EXPECT_EQ(FormatFailureReport(Failure{76, 0x0F3A02C5}),
            "\nPath not found in module KEPSTAMP at address 0F3A:02C5\n");
  EXPECT_EQ(FormatFailureReport(Failure{64, kPointNameCheck}),
            "\nBad file name in module KEPSTAMP at address 0002:0010\n");
  // A number without a text of its own still makes a report.
  for (int unknown : {6, 255, -1})
    EXPECT_EQ(FormatFailureReport(Failure{unknown, kPointCopy}),
              "\nUnprintable error in module KEPSTAMP at address 0003:0010\n")
        << unknown;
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
