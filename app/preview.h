// The preview (/P): what a run would do, and when, in a few stable lines.
#ifndef KEPSTAMP_APP_PREVIEW_H_
#define KEPSTAMP_APP_PREVIEW_H_

#include <string>

#include "app/run_state.h"

namespace kepstamp {

// The preview's lines, each ending in a line feed.
std::string FormatPreview(const RunState& state);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_H_
