// The built-in extension names.
#include "copyset/special_extensions.h"

#include "core/plain_text.h"

namespace kepstamp {

// Cuts the data at its commas and keeps empty pieces, so that "A,,B" gives three names and empty
// data one.
SpecialExtensions LoadSpecialExtensions(std::string_view data) {
  SpecialExtensions names;
  for (;;) {
    std::size_t comma = data.find(',');
    names.emplace_back(TrimBlanks(data.substr(0, comma)));
    // Without a comma, substr has already taken the whole rest.
    if (comma == std::string_view::npos) return names;
    data.remove_prefix(comma + 1);
  }
}

}  // namespace kepstamp
