// The report line and the key prompt.
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include "tests/unit/fake_system.h"

namespace kepstamp {
namespace {

using testing::FakeSystem;

// Checks what a failed run tells the user and the exit code it answers. FormatFailureReport is
// tested alone; ReportFailure and ReportFailureWithoutMemory run against a FakeSystem, which keeps
// the console text, the diagnostics and the number of key waits. ReportFailure writes the report,
// then the diagnostic, and only at an interactive console goes on to the prompt and the key.
TEST(FormatFailureReport, EmptyLineThenTextModuleAndAddress) {
  // The upper 16 bits of the address stand before the colon and the lower 16 after it, four hex
  // digits each with their zeros.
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
  Failure failure{61, Failed::kLogWrite};
  failure.name = "Kepstamp.log";
  failure.reason = "No space left on device";
  EXPECT_EQ(ReportFailure(system, failure, "/srv/accounts"), 255);
  EXPECT_EQ(system.console,
            "\nDisk full in module KEPSTAMP at address 0004:0020\n");
  EXPECT_EQ(system.diagnostics,
            "kepstamp: cannot add the line to Kepstamp.log in /srv/accounts: "
            "No space left on device (Disk full at 0004:0020)\n");
  EXPECT_EQ(system.key_waits, 0);
}

// The line on standard error comes before the prompt: a person at the
// console reads it before the key ends the run.
TEST(ReportFailure, WaitsForAKeyAtTheConsoleAfterTheLine) {
  // The fake keeps console and diagnostics in separate strings, which cannot show which was
  // written first. This one also puts both into a single tagged text, then passes each write on.
  struct Recorder : FakeSystem {
    std::string order;
    LostOutput WriteOutput(std::string_view text) override {
      order += "out:" + std::string(text);
      return FakeSystem::WriteOutput(text);
    }
    SystemResult WriteDiagnostic(std::string_view text) override {
      order += "err:" + std::string(text);
      return FakeSystem::WriteDiagnostic(text);
    }
  } system;
  system.interactive = true;
  EXPECT_EQ(ReportFailure(system, Failure{5, Failed::kClock}, ""), 255);
  // A key wait leaves no mark in this text, so it is counted separately below.
  EXPECT_EQ(system.order,
            "out:\nIllegal function call in module KEPSTAMP at address "
            "0001:0010\n"
            "err:kepstamp: cannot read the clock (Illegal function call at "
            "0001:0010)\n"
            "out:\nHit any key to return to system"
            "out:\n");
  EXPECT_EQ(system.key_waits, 1);
}

// Exhausted memory: the report and a fixed line, piece by piece.
TEST(ReportFailureWithoutMemory, WritesTheReportAndAFixedLine) {
  struct Case {
    int number;
    std::string line;
  };
  // The failing point is the same in each row; the number alone picks the words.
  const Case cases[] = {
      {kOutOfMemory,
       "kepstamp: memory exhausted (Out of memory at 0006:0010)\n"},
      {kOutOfStringSpace,
       "kepstamp: a text too long to hold (Out of string space at "
       "0006:0010)\n"},
      {kIllegalFunctionCall,
       "kepstamp: an internal error of the program (Illegal function call at "
       "0006:0010)\n"},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    EXPECT_EQ(
        ReportFailureWithoutMemory(system, Failure{c.number, Failed::kMemory}),
        255);
    // The pieces add up in the fake's console, so together they must equal the report that
    // FormatFailureReport builds as one string.
    EXPECT_EQ(system.console,
              FormatFailureReport(Failure{c.number, kPointMemory}));
    EXPECT_EQ(system.diagnostics, c.line);
  }
}

}  // namespace
}  // namespace kepstamp
