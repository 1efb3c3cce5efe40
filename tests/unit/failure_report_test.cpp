// The failure texts, the report line and the key prompt.
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::ExitCalled;
using testing::FakeSystem;

TEST(FailureText, EveryNumberHasItsText) {
  const std::pair<int, std::string> cases[] = {
      {5, "Illegal function call"},
      {7, "Out of memory"},
      {14, "Out of string space"},
      {25, "Device fault"},
      {53, "File not found"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {0, "Unprintable error"},
      {6, "Unprintable error"},
      {255, "Unprintable error"},
      {-1, "Unprintable error"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(FailureText(number), text);
}

TEST(FormatFailureReport, EmptyLineThenTextModuleAndAddress) {
  EXPECT_EQ(FormatFailureReport(Failure{76, 0x0F3A02C5}),
            "\nPath not found in module KEPSTAMP at address 0F3A:02C5\n");
  EXPECT_EQ(FormatFailureReport(Failure{64, kPointNameCheck}),
            "\nBad file name in module KEPSTAMP at address 0002:0010\n");
}

TEST(Fail, ReportsAndExits255WithoutPromptWhenRedirected) {
  FakeSystem system;
  try {
    Fail(system, Failure{61, 0x00040020});
    FAIL() << "Fail returned";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(system.console,
            "\nDisk full in module KEPSTAMP at address 0004:0020\n");
  EXPECT_EQ(system.key_waits, 0);
}

TEST(Fail, WaitsForAKeyAtTheConsole) {
  FakeSystem system;
  system.interactive = true;
  EXPECT_THROW(Fail(system, Failure{5, 0x00010010}), ExitCalled);
  EXPECT_EQ(system.console,
            "\nIllegal function call in module KEPSTAMP at address "
            "0001:0010\n\nHit any key to return to system\n");
  EXPECT_EQ(system.key_waits, 1);
}

TEST(EndRun, ExitsZero) {
  FakeSystem system;
  try {
    EndRun(system);
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(system.console, "");
}

}  // namespace
}  // namespace kepstamp
