// A System that passes every call on, and remembers the first console
// output that could not be written.
//
// A line lost on a full device or a closed pipe does not stop the work, but
// the run must not then end as a success: its end turns the remembered
// failure into the failure report.
#ifndef KEPSTAMP_APP_CONSOLE_WATCH_H_
#define KEPSTAMP_APP_CONSOLE_WATCH_H_

#include <cstdlib>

#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

class ConsoleWatch final : public System {
 public:
  explicit ConsoleWatch(System& system) : system_(system) {}

  // 0, or the failure number of the first console write that failed.
  int console_failure() const { return console_failure_; }

  int WriteConsole(std::string_view text) override {
    int failure = system_.WriteConsole(text);
    if (console_failure_ == kNoFailure) console_failure_ = failure;
    return failure;
  }

  std::string CommandText() override { return system_.CommandText(); }
  bool ConsoleIsInteractive() override {
    return system_.ConsoleIsInteractive();
  }
  void WaitForKey() override { system_.WaitForKey(); }
  int IgnoreInterrupts() override { return system_.IgnoreInterrupts(); }
  [[noreturn]] void Exit(int code) override {
    system_.Exit(code);
    std::abort();  // Exit never returns; the compiler cannot see it
  }
  DateTime ReadClock() override { return system_.ReadClock(); }
  DirectoryListing ListDirectory(
      const std::function<bool(std::string_view)>& wanted) override {
    return system_.ListDirectory(wanted);
  }
  void TidyAbandonedCopies() override { system_.TidyAbandonedCopies(); }
  CopyOutcome CopyFile(const std::string& source, const std::string& target,
                       const CopyConditions& conditions) override {
    return system_.CopyFile(source, target, conditions);
  }
  std::optional<std::int64_t> ModificationTime(
      const std::string& name) override {
    return system_.ModificationTime(name);
  }
  std::int64_t StartOfLocalDay(const DateTime& date) override {
    return system_.StartOfLocalDay(date);
  }
  int SyncDirectory() override { return system_.SyncDirectory(); }
  RecordOutcome WriteRecordLine(const std::string& name, std::string_view line,
                                std::size_t tail_window,
                                LineOffsetRule rule) override {
    return system_.WriteRecordLine(name, line, tail_window, rule);
  }
  RecordOutcome TruncateRecordFile(const std::string& name) override {
    return system_.TruncateRecordFile(name);
  }

 private:
  System& system_;
  int console_failure_ = kNoFailure;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_CONSOLE_WATCH_H_
