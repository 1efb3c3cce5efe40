// A System that passes every call on, and remembers the first console
// output that could not be written.
//
// A line lost on a full device or a closed pipe does not stop the work, but
// the run must not then end as a success: its end turns the remembered
// failure into the failure report.
#ifndef KEPSTAMP_APP_CONSOLE_WATCH_H_
#define KEPSTAMP_APP_CONSOLE_WATCH_H_

#include "platform/failure_numbers.h"
#include "platform/system.h"

namespace kepstamp {

class ConsoleWatch final : public System {
 public:
  explicit ConsoleWatch(System& system) : system_(system) {}

  // 0, or the failure number of the first console write that failed.
  int console_failure() const { return console_failure_; }

  SystemResult WriteConsole(std::string_view text) override {
    SystemResult written = system_.WriteConsole(text);
    if (console_failure_ == kNoFailure) console_failure_ = written.failure;
    return written;
  }

  std::string CommandText() override { return system_.CommandText(); }
  bool ConsoleIsInteractive() override {
    return system_.ConsoleIsInteractive();
  }
  SystemResult WaitForKey() override { return system_.WaitForKey(); }
  SystemResult IgnoreInterrupts() override {
    return system_.IgnoreInterrupts();
  }
  SystemResult ReadClock(DateTime* now) override {
    return system_.ReadClock(now);
  }
  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override {
    return system_.ListDirectory(wanted, entries);
  }
  SystemResult TidyAbandonedCopies() override {
    return system_.TidyAbandonedCopies();
  }
  SystemResult CopyFile(const std::string& source, const std::string& target,
                        const CopyConditions& conditions,
                        CopyStatus* status) override {
    return system_.CopyFile(source, target, conditions, status);
  }
  SystemResult ModificationTime(const std::string& name,
                                std::int64_t* seconds) override {
    return system_.ModificationTime(name, seconds);
  }
  SystemResult StartOfLocalDay(const DateTime& date,
                               std::int64_t* seconds) override {
    return system_.StartOfLocalDay(date, seconds);
  }
  SystemResult SyncDirectory() override { return system_.SyncDirectory(); }
  SystemResult WriteRecordLine(const std::string& name, std::string_view line,
                               std::size_t tail_window, LineOffsetRule rule,
                               RecordStage* failed_stage) override {
    return system_.WriteRecordLine(name, line, tail_window, rule, failed_stage);
  }
  SystemResult TruncateRecordFile(const std::string& name) override {
    return system_.TruncateRecordFile(name);
  }

 private:
  System& system_;
  int console_failure_ = kNoFailure;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_CONSOLE_WATCH_H_
