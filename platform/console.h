// The console: the run's output, the lines for the people who run it on
// standard error, and the key a person at the console is asked for.
//
// A line of output lost on a full device or a closed pipe does not stop the
// work, but the run must not then end as a success: the console remembers
// the first one, here for every system, and the run's end reports it.
#ifndef KEPSTAMP_PLATFORM_CONSOLE_H_
#define KEPSTAMP_PLATFORM_CONSOLE_H_

#include <string>
#include <string_view>

#include "core/failure_numbers.h"
#include "core/system_result.h"

namespace kepstamp {

class Console {
 public:
  virtual ~Console() = default;

  // Writes bytes to standard output as they are. Fails for output that
  // could not be written; the caller goes on either way. Takes no memory,
  // even to fail: it reports exhausted memory.
  SystemResult WriteConsole(std::string_view text) {
    const LostOutput lost = WriteOutput(text);
    if (lost.failure == kNoFailure) return Succeeded();
    if (first_lost_.failure == kNoFailure) first_lost_ = lost;
    return FailedWith(lost.failure);
  }
  // The failure number of the first line of output that was lost; 0 for
  // none.
  int LostOutputFailure() const { return first_lost_.failure; }
  // The system's words for why that line was lost; empty when none was or
  // the words are not known. Takes memory: asked when the run is over.
  std::string LostOutputReason() {
    if (first_lost_.failure == kNoFailure) return {};
    return ReasonForLostOutput(first_lost_.code);
  }

  // Writes bytes to standard error as they are: warnings and the line that
  // explains a failure report, which the DOS output never had. Takes no
  // memory, even to fail, as WriteConsole; a failure changes nothing of the
  // run, and is not remembered.
  virtual SystemResult WriteDiagnostic(std::string_view text) = 0;
  // True when both standard input and standard output are terminals.
  virtual bool ConsoleIsInteractive() = 0;
  // Waits for one key press, not echoed, discarding type-ahead. Fails when
  // the terminal cannot be set up or read: the wait was then shorter.
  virtual SystemResult WaitForKey() = 0;

 protected:
  // A write of output that failed: the failure number, and the system's own
  // code, kept for its words until the run is over.
  struct LostOutput {
    int failure = kNoFailure;
    int code = 0;
  };

  // Writes the bytes to standard output; answers what was lost, or nothing.
  // Takes no memory, even to fail.
  virtual LostOutput WriteOutput(std::string_view text) = 0;
  // The system's words for the code of a lost write.
  virtual std::string ReasonForLostOutput(int code) = 0;

 private:
  LostOutput first_lost_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_CONSOLE_H_
