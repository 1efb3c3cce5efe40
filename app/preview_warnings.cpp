// The warnings the preview lists. Their wording is documented in the README
// and the manual page; scripts may read it, so it changes only with them.
#include "app/preview_warnings.h"

#include "app/preview_list.h"
#include "calendar/date_text.h"

namespace kepstamp {

std::string NoLineWarning(const DateTime& period_end) {
  return "the period end of " +
         DateText(period_end, DatePattern::kSlashedDate) +
         " has no line in the log";
}

std::string FormatWarnings(const std::vector<std::string>& warnings) {
  return PreviewList("Warnings", warnings);
}

}  // namespace kepstamp
