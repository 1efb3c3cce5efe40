// The warnings on standard error for the people who run the program: a
// command line that can never copy anything, and a copying day with
// nothing to copy. They change nothing of what the run does, prints on
// standard output or answers: a valid command line on an ordinary day has
// none, so that a cron job stays silent.
#ifndef KEPSTAMP_APP_WARNINGS_H_
#define KEPSTAMP_APP_WARNINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "copyset/copy_plan.h"

namespace kepstamp {

// The warnings of a command line that goes on to a run, each a line ending
// in a line feed: options that select no period, a Unix-style option read
// into the set name, a set name of more than one word.
std::vector<std::string> CommandLineWarnings(const ParsedCommandLine& command);

// True when the plan has no member that a copying run copies (or fails
// to: a refused copy is a failed one).
bool HasNothingToCopy(const CopyPlan& plan);

// What a copying day with nothing to copy comes to (the log line is still
// written, as on DOS), without a line end; empty when the plan has
// something. directory is the current directory's path, empty when it is
// not known. The run warns of it, and the preview lists it.
std::string NothingToCopy(const std::string& search_name, const CopyPlan& plan,
                          std::string_view directory);

// On a copying day, the warning for a plan with nothing to copy, as a line
// on standard error; empty when it has something.
std::string NothingToCopyWarning(const std::string& search_name,
                                 const CopyPlan& plan,
                                 std::string_view directory);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_WARNINGS_H_
