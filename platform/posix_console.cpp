// Command text, console output, the key wait, interrupt keys and exit.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/posix_system.h"

namespace kepstamp {

std::string PosixSystem::CommandText() {
  std::string text;
  for (int i = 1; i < argc_; ++i) {
    if (i > 1) text += ' ';
    text += argv_[i];
  }
  return text;
}

void PosixSystem::WriteConsole(std::string_view text) {
  // Written straight to the descriptor: there is no stream buffer that a
  // failure could leave unflushed.
  while (!text.empty()) {
    ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to say anything
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool PosixSystem::ConsoleIsInteractive() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

void PosixSystem::WaitForKey() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;

  // A short pause, so that a key already on its way is counted as
  // type-ahead and does not answer the prompt unread.
  timespec pause{0, 250 * 1000 * 1000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  char key = 0;
  while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void PosixSystem::IgnoreInterrupts() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, nullptr);
  ::sigaction(SIGQUIT, &ignore, nullptr);
}

void PosixSystem::Exit(int code) { std::exit(code); }

}  // namespace kepstamp
