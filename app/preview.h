// The preview (/P): what a run would do, and when, in a few stable lines.
#ifndef KEPSTAMP_APP_PREVIEW_H_
#define KEPSTAMP_APP_PREVIEW_H_

#include <optional>
#include <string>
#include <vector>

#include "calendar/date_time.h"
#include "copyset/catch_up.h"
#include "copyset/special_extensions.h"
#include "platform/system.h"

namespace kepstamp {

struct PreviewFacts {
  std::string search_name;
  std::string period_code;
  DateTime today;  // the run's reading of the clock
  bool copy_due = false;
  std::vector<DirectoryEntry> members;  // in listing order
  SpecialExtensions special_extensions;
  bool catch_up_asked = false;
  std::optional<CatchUpPlan> catch_up;
};

// The week number is an approximation from month and day, so about once a
// year two Saturdays in a row get the same weekly name, and the later copy
// replaces the earlier one. For a Saturday, the Saturday before it when the
// two share their name; none otherwise.
std::optional<DateTime> EarlierSaturdayOfTheSameName(const DateTime& saturday);

// The preview's lines, each ending in a line feed.
std::string FormatPreview(const PreviewFacts& facts);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_H_
