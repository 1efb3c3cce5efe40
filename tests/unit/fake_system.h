// An in-memory System for unit tests: it records what the program asked
// for and answers from what the test set up.
#ifndef KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_
#define KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace kepstamp::testing {

// Thrown by the fake's Exit, so a test sees where a run ended.
struct ExitCalled {
  int code;
};

inline std::int64_t DaysSinceEpoch(const DateTime& date) {
  // Days from 1970-01-01, for dates from 1970 on.
  static const int kBefore[12] = {0,   31,  59,  90,  120, 151,
                                  181, 212, 243, 273, 304, 334};
  std::int64_t days = 0;
  for (int year = 1970; year < date.year; ++year)
    days += (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
  days += kBefore[date.month - 1] + date.day - 1;
  const int y = date.year;
  if (date.month > 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ++days;
  return days;
}

class FakeSystem : public System {
 public:
  std::string command_text;
  std::string console;      // everything written, whether it got out or not
  int console_failure = 0;  // what every console write answers
  bool interactive = false;
  int key_waits = 0;
  bool interrupts_ignored = false;
  DateTime clock{1995, 1, 31, 23, 58, 0, 3};
  std::vector<DirectoryEntry> directory;
  int listing_failure = 0;
  int listings = 0;
  std::map<std::string, CopyOutcome> copy_outcomes;    // by source; default ok
  std::map<std::string, CopyOutcome> target_outcomes;  // by target, first
  std::vector<std::string> calls;  // "copy A B", "log NAME", "marker NAME"
  std::string logged_line;
  RecordOutcome log_outcome;
  RecordOutcome marker_outcome;
  int directory_syncs = 0;

  std::string CommandText() override { return command_text; }
  int WriteConsole(std::string_view text) override {
    console += text;
    return console_failure;
  }
  bool ConsoleIsInteractive() override { return interactive; }
  void WaitForKey() override { ++key_waits; }
  int IgnoreInterrupts() override {
    interrupts_ignored = true;
    return 0;
  }
  [[noreturn]] void Exit(int code) override { throw ExitCalled{code}; }
  DateTime ReadClock() override { return clock; }

  DirectoryListing ListDirectory(
      const std::function<bool(std::string_view)>& wanted) override {
    ++listings;
    DirectoryListing listing;
    listing.failure_number = listing_failure;
    for (const DirectoryEntry& entry : directory) {
      if (wanted(entry.name)) listing.entries.push_back(entry);
    }
    return listing;
  }

  void TidyAbandonedCopies() override { calls.push_back("tidy"); }

  std::map<std::string, std::int64_t> modified;  // by name; absent: none
  std::int64_t StartOfLocalDay(const DateTime& date) override {
    // UTC, by the day count: enough for the rules under test.
    return DaysSinceEpoch(date) * 86400;
  }
  std::optional<std::int64_t> ModificationTime(
      const std::string& name) override {
    auto found = modified.find(name);
    if (found == modified.end()) return std::nullopt;
    return found->second;
  }

  CopyOutcome CopyFile(const std::string& source, const std::string& target,
                       const CopyConditions& conditions) override {
    calls.push_back((conditions.replace_target ? "copy " : "catch-up ") +
                    source + " " + target);
    if (conditions.modified_before && modified.count(source) != 0 &&
        modified[source] >= *conditions.modified_before) {
      CopyOutcome changed;
      changed.status = CopyStatus::kSourceChanged;
      return changed;
    }
    auto by_target = target_outcomes.find(target);
    if (by_target != target_outcomes.end()) return by_target->second;
    auto found = copy_outcomes.find(source);
    if (found != copy_outcomes.end()) return found->second;
    CopyOutcome copied;
    copied.status = CopyStatus::kCopied;
    return copied;
  }

  int SyncDirectory() override {
    ++directory_syncs;
    return 0;
  }

  RecordOutcome WriteRecordLine(const std::string& name, std::string_view line,
                                std::size_t, LineOffsetRule) override {
    calls.push_back("log " + name);
    logged_line = std::string(line);
    return log_outcome;
  }

  RecordOutcome TruncateRecordFile(const std::string& name) override {
    calls.push_back("marker " + name);
    return marker_outcome;
  }
};

inline DirectoryEntry RegularFile(const std::string& name) {
  DirectoryEntry entry;
  entry.name = name;
  entry.regular_file = true;
  return entry;
}

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_
