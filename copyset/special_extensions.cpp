// The built-in extension names.
#include "copyset/special_extensions.h"

namespace kepstamp {

SpecialExtensions LoadSpecialExtensions(std::string_view data) {
  SpecialExtensions names;
  for (;;) {
    std::size_t comma = data.find(',');
    std::string_view item = data.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    names.emplace_back(item);
    if (comma == std::string_view::npos) return names;
    data.remove_prefix(comma + 1);
  }
}

}  // namespace kepstamp
