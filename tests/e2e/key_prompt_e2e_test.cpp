// The key prompt after a failure, on a real pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const char kPrompt[] = "Hit any key to return to system";

// A run with the terminal as its controlling terminal and standard input,
// and its standard output there or captured, on the real clock: "/M"
// always fails, whatever the date, for its empty search name.
RunOptions OnTerminal(const PseudoTerminal& terminal, OutputTo output) {
  RunOptions options;
  options.fake_time = "";
  options.terminal = &terminal;
  options.output = output;
  // A program that waits when it should not must not hang the test.
  options.timeout_seconds = 10;
  return options;
}

TEST(KeyPrompt, WaitsForOneKeyIgnoringTypeAheadAndInterrupts) {
  TempDir dir;
  PseudoTerminal terminal;
  const termios initial_mode = terminal.Mode();
  // Typed, and seen echoed, before the program starts: it must not answer.
  terminal.Type("a");
  ASSERT_TRUE(terminal.ReadUntil("a", 10000));
  StartedRun run(dir, {"/M"}, OnTerminal(terminal, OutputTo::kTerminal));
  ASSERT_TRUE(terminal.ReadUntil(kPrompt, 10000)) << terminal.screen();
  // The interrupt and quit keys do not end the run either.
  ::kill(run.pid(), SIGINT);
  ::kill(run.pid(), SIGQUIT);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_FALSE(run.HasEnded()) << "the prompt did not wait";
  terminal.Type("k");
  RunResult result = run.Finish();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 255);
  // Standard error is not the terminal here: its line is not on screen.
  EXPECT_EQ(result.err,
            "kepstamp: the set name is empty (Bad file name at 0002:0010)\n");
  terminal.ReadUntil(std::string(kPrompt) + "\r\n", 2000);
  // The terminal itself echoed the type-ahead before the program began;
  // the key that answered is not echoed.
  EXPECT_EQ(terminal.screen(),
            "a\r\nBad file name in module KEPSTAMP at address 0002:0010\r\n"
            "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(terminal.Mode().c_lflag & (ICANON | ECHO),
            initial_mode.c_lflag & (ICANON | ECHO));
}

TEST(KeyPrompt, NoPromptWhenOutputIsRedirected) {
  TempDir dir;
  PseudoTerminal terminal;
  RunResult result =
      RunKepstamp(dir, {"/M"}, OnTerminal(terminal, OutputTo::kCapture));
  EXPECT_FALSE(result.timed_out) << "the program waited for a key";
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out,
            "\nBad file name in module KEPSTAMP at address 0002:0010\n");
  // Nor is anything shown on the terminal.
  terminal.ReadUntil(kPrompt, 200);
  EXPECT_EQ(terminal.screen(), "");
}

}  // namespace
}  // namespace kepstamp::e2e
