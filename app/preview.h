// The preview (/P): what a run would do, and when, in a few stable lines.
#ifndef KEPSTAMP_APP_PREVIEW_H_
#define KEPSTAMP_APP_PREVIEW_H_

#include <string>

#include "app/run_state.h"

namespace kepstamp {

// The week number is an approximation from month and day, so about once a
// year two Saturdays in a row get the same weekly name, and the later copy
// replaces the earlier one. For a Saturday, the Saturday before it when the
// two share their name; none otherwise.
std::optional<DateTime> EarlierSaturdayOfTheSameName(const DateTime& saturday);

// The preview's lines, each ending in a line feed.
std::string FormatPreview(const RunState& state);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_H_
