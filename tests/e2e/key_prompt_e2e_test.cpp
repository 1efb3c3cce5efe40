// The key prompt after a failure, on a real pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/e2e/harness.h"

namespace kepstamp::e2e {
namespace {

const char kPrompt[] = "Hit any key to return to system";

// A child running kepstamp with a pseudo-terminal as its terminal.
class TerminalRun {
 public:
  // stdout_to_terminal false sends standard output to a pipe instead.
  // type_ahead is typed, and seen echoed, before the program starts.
  TerminalRun(const TempDir& dir, bool stdout_to_terminal,
              const std::string& type_ahead = "") {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      return;
    const char* slave_name = ::ptsname(master_);
    slave_ = ::open(slave_name, O_RDWR | O_NOCTTY);
    int out_pipe[2];
    if (::pipe(out_pipe) != 0) return;
    if (::tcgetattr(slave_, &initial_mode_) != 0) return;
    if (!type_ahead.empty()) {
      Type(type_ahead);
      if (!ReadUntil(type_ahead, 10000)) return;
    }

    RunOptions options;
    options.fake_time = "";
    std::vector<std::string> environment = ProgramEnvironment(options);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = KEPSTAMP_BINARY;
    std::string argument = "/M";  // always fails: empty search name
    char* argv[] = {program.data(), argument.data(), nullptr};

    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      int terminal = ::open(slave_name, O_RDWR);  // the controlling terminal
      ::dup2(terminal, STDIN_FILENO);
      ::dup2(stdout_to_terminal ? terminal : out_pipe[1], STDOUT_FILENO);
      ::dup2(terminal, STDERR_FILENO);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
      ::execve(argv[0], argv, envp.data());
      ::_exit(122);
    }
    ::close(out_pipe[1]);
    pipe_ = out_pipe[0];
  }

  ~TerminalRun() {
    if (child_ > 0 && !exited_) {
      ::kill(child_, SIGKILL);
      Wait();
    }
    for (int fd : {master_, slave_, pipe_})
      if (fd >= 0) ::close(fd);
  }

  bool started() const { return child_ > 0 && slave_ >= 0; }

  // Reads what the terminal shows until it holds the text or time is up.
  bool ReadUntil(const std::string& text, int milliseconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(milliseconds);
    while (screen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 50) > 0) {
        char buffer[512];
        ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        screen_.append(buffer, static_cast<std::size_t>(got));
      }
    }
    return true;
  }

  void Type(const std::string& keys) {
    EXPECT_EQ(::write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  void Signal(int number) { ::kill(child_, number); }

  bool HasExited() {
    if (exited_) return true;
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      exited_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exited_;
  }

  int Wait(int milliseconds = 10000) {
    for (int waited = 0; !HasExited() && waited < milliseconds; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exited_ ? exit_code_ : -2;
  }

  // What the program wrote to the pipe, read until it closes it or time is
  // up: a program that waits when it should not must not hang the test.
  std::string PipeOutput(int milliseconds = 10000) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(milliseconds);
    std::string out;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{pipe_, POLLIN, 0};
      if (::poll(&fd, 1, 50) <= 0) continue;
      char buffer[512];
      ssize_t got = ::read(pipe_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

  const std::string& screen() const { return screen_; }
  const termios& initial_mode() const { return initial_mode_; }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int pipe_ = -1;
  pid_t child_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
  std::string screen_;
  termios initial_mode_{};
};

TEST(KeyPrompt, WaitsForOneKeyIgnoringTypeAheadAndInterrupts) {
  TempDir dir;
  TerminalRun run(dir, true, "a");  // the type-ahead must not answer
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.ReadUntil(kPrompt, 10000)) << run.screen();
  // The interrupt and quit keys do not end the run either.
  run.Signal(SIGINT);
  run.Signal(SIGQUIT);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_FALSE(run.HasExited()) << "the prompt did not wait";
  run.Type("k");
  EXPECT_EQ(run.Wait(), 255);
  run.ReadUntil(std::string(kPrompt) + "\r\n", 2000);
  // The terminal itself echoed the type-ahead before the program began;
  // the key that answered is not echoed.
  EXPECT_EQ(run.screen(),
            "a\r\nBad file name in module KEPSTAMP at address 0002:0010\r\n"
            "\r\nHit any key to return to system\r\n");
  termios after{};
  ASSERT_EQ(::tcgetattr(run.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO),
            run.initial_mode().c_lflag & (ICANON | ECHO));
}

TEST(KeyPrompt, NoPromptWhenOutputIsRedirected) {
  TempDir dir;
  TerminalRun run(dir, false);
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.Wait(), 255);
  EXPECT_EQ(run.PipeOutput(),
            "\nBad file name in module KEPSTAMP at address 0002:0010\n");
}

}  // namespace
}  // namespace kepstamp::e2e
