// The line on standard error that follows a failure report.
#include "app/failure_diagnostic.h"

#include <cstdio>

#include "app/directory_words.h"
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

std::string SetName(const std::string& name) {
  return name.empty() ? "the set name"
                      : "the set name \"" + ShownName(name) + "\"";
}

// What one {part} of a row's words stands for. A part that no rule knows
// stays as it is written, so that a mistyped row shows in its test.
std::string Part(std::string_view part, const Failure& failure,
                 std::string_view directory) {
  if (part == "name") return ShownName(failure.name);
  if (part == "target") return ShownName(failure.target);
  if (part == "in") return InDirectory(directory);
  if (part == "directory") return TheDirectory(directory);
  if (part == "because") return Because(failure.reason);
  if (part == "reason") return failure.reason;
  if (part == "set name") return SetName(failure.name);
  if (part == "reading") return Reading(failure.clock);
  if (part == "day") return Day(failure.clock);
  return "{" + std::string(part) + "}";
}

// What failed, why and on what, before the failure's text and point: the
// words of its row, filled in.
std::string WhatFailed(const Failure& failure, std::string_view directory) {
  std::string_view words = RowOf(failure.what).words;
  std::string line;
  for (;;) {
    const std::size_t open = words.find('{');
    const std::size_t close = words.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
      return line + std::string(words);
    line += words.substr(0, open);
    line += Part(words.substr(open + 1, close - open - 1), failure, directory);
    words.remove_prefix(close + 1);
  }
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
      Show(console, RowOf(Failed::kMemory).words);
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
