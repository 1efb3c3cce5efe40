// The one way a run fails: a report on the console and exit code 255.
#ifndef KEPSTAMP_APP_FAILURE_REPORT_H_
#define KEPSTAMP_APP_FAILURE_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "app/failing_points.h"
#include "platform/console.h"

namespace kepstamp {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 255;

// A preview that lists a problem (what would make the run fail) or a
// warning.
inline constexpr int kExitListed = 1;

// The message of a failure number; "Unprintable error" for one without.
std::string_view FailureText(int number);

// The failing point as "SSSS:OOOO", in a buffer of nine characters.
void FormatPoint(std::uint32_t point, char* text);

// An empty line, then "<text> in module KEPSTAMP at address SSSS:OOOO".
std::string FormatFailureReport(const Failure& failure);

// Reports the failure, then says on standard error what failed
// (directory: the current directory's path, empty when it is not known),
// and waits for a key when someone is at the console; answers the exit
// code of a failed run, 255.
int ReportFailure(Console& console, const Failure& failure,
                  std::string_view directory);

// The same report and line, made without taking any memory: for when there
// is none.
int ReportFailureWithoutMemory(Console& console, const Failure& failure);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FAILURE_REPORT_H_
