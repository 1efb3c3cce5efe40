// The console: the run's output, and the key a person at it is asked for.
#ifndef KEPSTAMP_PLATFORM_CONSOLE_H_
#define KEPSTAMP_PLATFORM_CONSOLE_H_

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
  // True when both standard input and standard output are terminals.
  virtual bool ConsoleIsInteractive() = 0;
  // Waits for one key press, not echoed, discarding type-ahead. Fails when
  // the terminal cannot be set up or read: the wait was then shorter.
  virtual SystemResult WaitForKey() = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_CONSOLE_H_
