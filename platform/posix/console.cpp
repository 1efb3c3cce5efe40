// Console output, the lines on standard error, and the key wait.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/posix/errno_failures.h"
#include "platform/posix/retry.h"

namespace kepstamp {
namespace {

// A console that cannot take its lines: a full device (or a file at its size
// limit) is a full disk, anything else a device error.
int FailureForConsole(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return kDeviceIoError;
  }
}

// Without the system's words: the report of exhausted memory writes to the
// console too, and a failure there must not need memory of its own.
SystemResult ConsoleFailure(int error) {
  return FailedWith(FailureForConsole(error));
}

// Writes the whole text to the descriptor, straight: there is no stream
// buffer that a failure could leave unflushed. Answers 0 or an errno.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written =
        RetryOnInterrupt([&] { return ::write(fd, text.data(), text.size()); });
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;  // takes no more bytes
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

Console::LostOutput HostConsole::WriteOutput(std::string_view text) {
  // Nobody can read what goes to a standard output that was closed; that
  // it now reaches /dev/null makes the line no less lost.
  const int error = output_closed_ ? EBADF : WriteAll(STDOUT_FILENO, text);
  if (error == 0) return LostOutput{};
  return LostOutput{FailureForConsole(error), error};
}

std::string HostConsole::ReasonForLostOutput(int code) {
  if (output_closed_) return "standard output was closed when the run started";
  return std::strerror(code);
}

SystemResult HostConsole::WriteDiagnostic(std::string_view text) {
  // A standard error that was closed at the start is /dev/null now: the
  // line is lost, as any that cannot be written, and nothing else changes.
  if (int error = WriteAll(STDERR_FILENO, text)) return ConsoleFailure(error);
  return Succeeded();
}

bool HostConsole::ConsoleIsInteractive() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

SystemResult HostConsole::WaitForKey() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return ConsoleFailure(errno);
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
    return ConsoleFailure(errno);

  // A short pause, so that a key already on its way is counted as
  // type-ahead and does not answer the prompt unread.
  timespec pause{0, 250 * 1000 * 1000};
  SystemResult result = Succeeded();
  if (RetryOnInterrupt([&] { return ::nanosleep(&pause, &pause); }) != 0)
    result = ConsoleFailure(errno);
  // When the terminal cannot be flushed or read, the wait is simply
  // shorter; the mode is put back either way.
  if (::tcflush(STDIN_FILENO, TCIFLUSH) == 0) {
    char key = 0;
    ssize_t got =
        RetryOnInterrupt([&] { return ::read(STDIN_FILENO, &key, 1); });
    if (got < 0 && result.ok()) result = ConsoleFailure(errno);
    if (got == 1 && ::tcflush(STDIN_FILENO, TCIFLUSH) != 0 && result.ok())
      result = ConsoleFailure(errno);
  } else if (result.ok()) {
    result = ConsoleFailure(errno);
  }
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &saved) != 0 && result.ok())
    result = ConsoleFailure(errno);
  return result;
}

}  // namespace kepstamp
