// A Console that passes every call on, and remembers the first output that
// could not be written.
//
// A line lost on a full device or a closed pipe does not stop the work, but
// the run must not then end as a success: its end turns the remembered
// failure into the failure report.
#ifndef KEPSTAMP_APP_CONSOLE_WATCH_H_
#define KEPSTAMP_APP_CONSOLE_WATCH_H_

#include "core/failure_numbers.h"
#include "platform/console.h"

namespace kepstamp {

class ConsoleWatch final : public Console {
 public:
  explicit ConsoleWatch(Console& console) : console_(console) {}

  // 0, or the failure number of the first console write that failed.
  int console_failure() const { return console_failure_; }

  SystemResult WriteConsole(std::string_view text) override {
    SystemResult written = console_.WriteConsole(text);
    if (console_failure_ == kNoFailure) console_failure_ = written.failure;
    return written;
  }
  std::string ConsoleFailureReason() override {
    return console_.ConsoleFailureReason();
  }
  // A line on standard error that cannot be written changes nothing of
  // the run: it is not remembered.
  SystemResult WriteDiagnostic(std::string_view text) override {
    return console_.WriteDiagnostic(text);
  }
  bool ConsoleIsInteractive() override {
    return console_.ConsoleIsInteractive();
  }
  SystemResult WaitForKey() override { return console_.WaitForKey(); }

 private:
  Console& console_;
  int console_failure_ = kNoFailure;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_CONSOLE_WATCH_H_
