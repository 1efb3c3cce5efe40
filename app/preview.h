// The preview (/P): what a run would do, and when, in a few stable lines.
#ifndef KEPSTAMP_APP_PREVIEW_H_
#define KEPSTAMP_APP_PREVIEW_H_

#include <string>

#include "app/run_state.h"
#include "copyset/catch_up.h"

namespace kepstamp {

// The preview's lines, each ending in a line feed: the set, today and the
// copying day it speaks of, its members and its log line.
std::string FormatPreviewHead(const RunState& state);

// With /C, the lines of one caught-up period end, shown as it is planned:
// its header and one line for each member; none for a completion of the
// set's last copy that has nothing to make again.
std::string FormatCaughtUpPeriod(const CatchUpPlan& plan);

// With /C, after the periods shown: the line that says why none was
// (any_shown: one was, and there is no such line).
std::string FormatNoCatchUp(const RunState& state, bool any_shown);
// With /K:n, after those: the old copies the copying day removes after its
// copies, or why it removes none; empty without /K:n.
std::string FormatOldCopies(const RunState& state);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_H_
