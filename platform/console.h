// The console: the run's output, the lines for the people who run it on
// standard error, and the key a person at the console is asked for.
#ifndef KEPSTAMP_PLATFORM_CONSOLE_H_
#define KEPSTAMP_PLATFORM_CONSOLE_H_

#include <string>
#include <string_view>

#include "core/system_result.h"

namespace kepstamp {

class Console {
 public:
  virtual ~Console() = default;

  // Writes bytes to standard output as they are. Fails for output that
  // could not be written (a full device, a closed pipe); the caller goes on
  // either way. Takes no memory, even to fail: it reports exhausted memory.
  virtual SystemResult WriteConsole(std::string_view text) = 0;
  // The system's words for why the first console write that failed
  // failed; empty when none failed or the words are not known.
  virtual std::string ConsoleFailureReason() = 0;
  // Writes bytes to standard error as they are: warnings and the line that
  // explains a failure report, which the DOS output never had. Takes no
  // memory, even to fail, as WriteConsole; a failure changes nothing of the
  // run.
  virtual SystemResult WriteDiagnostic(std::string_view text) = 0;
  // True when both standard input and standard output are terminals.
  virtual bool ConsoleIsInteractive() = 0;
  // Waits for one key press, not echoed, discarding type-ahead. Fails when
  // the terminal cannot be set up or read: the wait was then shorter.
  virtual SystemResult WaitForKey() = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_CONSOLE_H_
