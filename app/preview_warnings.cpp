// The warnings the preview lists. Their wording is documented in the README
// and the manual page; scripts may read it, so it changes only with them.
#include "app/preview_warnings.h"

#include "app/preview_list.h"

namespace kepstamp {

std::string FormatWarnings(const std::vector<std::string>& warnings) {
  return PreviewList("Warnings", warnings);
}

}  // namespace kepstamp
