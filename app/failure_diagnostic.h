// The line on standard error that follows a failure report, for the people
// who run the program: what failed, on which file, in which directory, why
// in the system's words, and where:
//
//   kepstamp: cannot write Kepstamp.log in /srv/accounts: Read-only file
//   system (Permission denied at 0004:0010)
//
// The report itself stays as DOS printed it; this line is all that is new.
#ifndef KEPSTAMP_APP_FAILURE_DIAGNOSTIC_H_
#define KEPSTAMP_APP_FAILURE_DIAGNOSTIC_H_

#include <string>
#include <string_view>

#include "app/failing_points.h"
#include "platform/console.h"

namespace kepstamp {

// The line, ending in a line feed. directory is the current directory's
// path, empty when it is not known; names are shown as on the console.
std::string FormatFailureDiagnostic(const Failure& failure,
                                    std::string_view directory);

// The line for a run that ran out of memory: a fixed text, written piece
// by piece without taking any memory.
void WriteFailureDiagnosticWithoutMemory(Console& console,
                                         const Failure& failure);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FAILURE_DIAGNOSTIC_H_
