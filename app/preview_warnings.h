// The warnings that the preview (/P) lists after its problems: what does
// not make the run fail, but that the set's owner should know, as a health
// check run the morning after would want to learn it. Each rule answers the
// warning's line, without its indent and line end, or an empty text when
// there is nothing to warn of; the step that knows the facts adds it to the
// run state's warnings, in the order the list shows them.
#ifndef KEPSTAMP_APP_PREVIEW_WARNINGS_H_
#define KEPSTAMP_APP_PREVIEW_WARNINGS_H_

#include <string>
#include <vector>

#include "core/date_time.h"

namespace kepstamp {

// The first of them, a copying day with nothing to copy (a misspelt set
// name, most often), is the copying run's own warning, NothingToCopy of
// app/warnings.h: the run still writes its log line, as on DOS.

// The last period end that a catch-up would consider missed, when the set
// has a line in the log that records a period end but none records that
// one: the job did not run, or failed, that day.
std::string NoLineWarning(const DateTime& period_end);

// "Warnings:" and one indented line each; nothing at all when there is
// none.
std::string FormatWarnings(const std::vector<std::string>& warnings);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_WARNINGS_H_
