// The command text and the run's signals.
#include <signal.h>

#include <cerrno>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/posix/errno_failures.h"

namespace kepstamp {

std::string HostProcess::CommandText() {
  std::string text;
  for (int i = 1; i < argc_; ++i) {
    if (i > 1) text += ' ';
    text += argv_[i];
  }
  return text;
}

SystemResult HostProcess::IgnoreInterrupts() {
  // SIGPIPE and SIGXFSZ would otherwise end the run in the middle of its
  // copies; ignored, they become EPIPE and EFBIG of the write that met them.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  if (::sigemptyset(&ignore.sa_mask) != 0)
    return FailedWithErrno(kIllegalFunctionCall, errno);
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) {
    if (::sigaction(signal, &ignore, nullptr) != 0)
      return FailedWithErrno(kIllegalFunctionCall, errno);
  }
  return Succeeded();
}

}  // namespace kepstamp
