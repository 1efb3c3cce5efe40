// The preview (/P): what a run would do, and when, in a few stable lines.
#ifndef KEPSTAMP_APP_PREVIEW_H_
#define KEPSTAMP_APP_PREVIEW_H_

#include <string>

#include "app/run_state.h"
#include "copyset/catch_up.h"

namespace kepstamp {

// The preview's lines, each ending in a line feed, in three parts so that
// each caught-up period can be shown as soon as it is planned: what comes
// before the catch-up (the file set, today, the copying day's members and
// its log line); the lines of one caught-up period; and, with /C, the line
// that says why no period is caught up, when none is (empty otherwise).
std::string FormatPreviewHead(const RunState& state);
std::string FormatCaughtUpPeriod(const CatchUpPlan& plan);
std::string FormatNoCatchUp(const RunState& state);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_H_
