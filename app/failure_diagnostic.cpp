// The line on standard error that follows a failure report.
#include "app/failure_diagnostic.h"

#include <cstdio>

#include "app/failure_report.h"
#include "core/shown_name.h"

namespace kepstamp {
namespace {

constexpr std::string_view kProgram = "kepstamp: ";

// "(Permission denied at 0004:0010)" and the line end.
std::string WhereItStopped(const Failure& failure) {
  char point[9];
  FormatPoint(failure.point, point);
  return " (" + std::string(FailureText(failure.number)) + " at " +
         std::string(point, sizeof point) + ")\n";
}

// ": Read-only file system", or nothing when the words are not known.
std::string Because(const std::string& reason) {
  return reason.empty() ? std::string() : ": " + reason;
}

std::string InDirectory(std::string_view directory) {
  return directory.empty() ? " in the current directory"
                           : " in " + ShownPath(directory);
}

std::string TheDirectory(std::string_view directory) {
  return directory.empty() ? "the current directory"
                           : "the directory " + ShownPath(directory);
}

// A clock reading with its four-digit year, which the two-digit years of
// the log and the names cannot show: "2079-01-01 00:00:00".
std::string Reading(const DateTime& clock) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", clock.year,
                clock.month, clock.day, clock.hour, clock.minute, clock.second);
  return text;
}

std::string Day(const DateTime& clock) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", clock.year, clock.month,
                clock.day);
  return text;
}

constexpr std::string_view kOutOfRange =
    ", a date outside the years 1753 to 2078";

std::string SetName(const std::string& name) {
  return name.empty() ? "the set name"
                      : "the set name \"" + ShownName(name) + "\"";
}

// What failed, why and on what, before the failure's text and point.
std::string WhatFailed(const Failure& failure, std::string_view directory) {
  const std::string name = ShownName(failure.name);
  const std::string in = InDirectory(directory);
  const std::string because = Because(failure.reason);
  switch (failure.what) {
    case Failed::kUnnamed:
      break;
    case Failed::kSignals:
      return "cannot set the run's signals" + because;
    case Failed::kClock:
      return "cannot read the clock" + because;
    case Failed::kClockRange:
      return "the clock reads " + Reading(failure.clock) +
             std::string(kOutOfRange);
    case Failed::kLocalDay:
      return "cannot find when " + Day(failure.clock) + " ended in local time" +
             because;
    case Failed::kLogClock:
      return "cannot read the clock for the log line" + because;
    case Failed::kLogClockRange:
      return "the clock reads " + Reading(failure.clock) + " for the log line" +
             std::string(kOutOfRange);
    case Failed::kSetName:
    case Failed::kDriveLetter:
      return SetName(failure.name) + " " + failure.reason;
    case Failed::kListing:
      return "cannot read " + TheDirectory(directory) + because;
    case Failed::kCopy:
      return "cannot copy " + name + " to " + ShownName(failure.target) + in +
             because;
    case Failed::kCatchUpCopy:
      return "cannot make the catch-up copy of " + name + " as " +
             ShownName(failure.target) + in + because;
    case Failed::kDirectoryFlush:
      return "cannot flush " + TheDirectory(directory) + " to disk" + because;
    case Failed::kFindRecordFiles:
      return "cannot read " + TheDirectory(directory) + " to find " + name +
             because;
    case Failed::kLogOpen:
    case Failed::kMarker:
      return "cannot write " + name + in + because;
    case Failed::kLogLock:
      return "cannot lock " + name + in + because;
    case Failed::kLogWrite:
      return "cannot add the line to " + name + in + because;
    case Failed::kLogFlush:
      return "cannot flush " + name + in + " to disk" + because;
    case Failed::kLogClose:
      return "cannot close " + name + in + because;
    case Failed::kConsole:
      return "a message could not be written to standard output" + because;
    case Failed::kMemory:
      return "memory exhausted";
  }
  return "the run failed";
}

// Shown one piece at a time: nothing here may take memory.
void Show(Console& console, std::string_view text) {
  (void)console.WriteDiagnostic(text);
}

}  // namespace

std::string FormatFailureDiagnostic(const Failure& failure,
                                    std::string_view directory) {
  return std::string(kProgram) + WhatFailed(failure, directory) +
         WhereItStopped(failure);
}

void WriteFailureDiagnosticWithoutMemory(Console& console,
                                         const Failure& failure) {
  char point[9];
  FormatPoint(failure.point, point);
  Show(console, kProgram);
  // The runtime's other error paths end here too: a text too long to hold,
  // or a fault of the program itself.
  switch (failure.number) {
    case kOutOfMemory:
      Show(console, "memory exhausted");
      break;
    case kOutOfStringSpace:
      Show(console, "a text too long to hold");
      break;
    default:
      Show(console, "an internal error of the program");
      break;
  }
  Show(console, " (");
  Show(console, FailureText(failure.number));
  Show(console, " at ");
  Show(console, std::string_view(point, sizeof point));
  Show(console, ")\n");
}

}  // namespace kepstamp
