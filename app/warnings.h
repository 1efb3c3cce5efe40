// The warnings on standard error for the people who run the program: a
// command line that can never copy anything, a copying day with nothing to
// copy, a catch-up that reaches far back or whose history has a line that
// records nothing, a member modified after the run's time. They change nothing
// of what the run does, prints on standard output or answers: a valid command
// line on an ordinary day has none, so that a cron job stays silent.
#ifndef KEPSTAMP_APP_WARNINGS_H_
#define KEPSTAMP_APP_WARNINGS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "copyset/copy_plan.h"
#include "core/date_time.h"
#include "records/log_history.h"

namespace kepstamp {

// The warnings of a command line that goes on to a run, each a line ending
// in a line feed: a /K word without a number of period ends to keep,
// options that select no period, a Unix-style option read into the set
// name, a set name of more than one word.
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

// The words as a line on standard error: "kepstamp: warning: WORDS" and a
// line end.
std::string WarningLine(std::string_view words);

// On a copying day, the warning for a plan with nothing to copy, as a line
// on standard error; empty when it has something.
std::string NothingToCopyWarning(const std::string& search_name,
                                 const CopyPlan& plan,
                                 std::string_view directory);

// With /C, when the catch-up reaches back more than kFarBackDays: how many
// missed period ends it makes, back to which, and the set's last copy.
inline constexpr int kFarBackDays = 31;
std::string FarBackWarning(int missed, const DateTime& oldest,
                           const DateTime& last_copy);

// With /C, when the set's newest line records no period end (dated after
// today, or long ago): said once, not on every run while it stays in the
// window, since the next line is newer. Empty when it records one.
std::string UnrecordedLineWarning(const std::string& search_name,
                                  const SetHistory& history);

// On a copying day, a member modified more than kLaterModifiedSeconds
// after the run's time, at that local time: the clock may be wrong.
inline constexpr std::int64_t kLaterModifiedSeconds = 2 * 3600;
std::string ModifiedAfterTheRunWarning(const std::string& member,
                                       const DateTime& modified);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_WARNINGS_H_
