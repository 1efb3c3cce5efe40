// Entries listed twice.
#include "core/repeated_names.h"

#include <algorithm>
#include <cstddef>

namespace kepstamp {

void DropRepeatedNames(std::vector<DirectoryEntry>* entries) {
  std::vector<std::size_t> order(entries->size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // By name, and among one name by place in the listing.
  std::sort(order.begin(), order.end(),
            [entries](std::size_t a, std::size_t b) {
              const int names = (*entries)[a].name.compare((*entries)[b].name);
              return names != 0 ? names < 0 : a < b;
            });
  std::vector<bool> repeated(entries->size(), false);
  bool any = false;
  for (std::size_t i = 1; i < order.size(); ++i) {
    if ((*entries)[order[i]].name == (*entries)[order[i - 1]].name) {
      repeated[order[i]] = true;
      any = true;
    }
  }
  if (!any) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    if (repeated[i]) continue;
    // Never moved onto itself, which would leave the name unspecified.
    if (kept != i) (*entries)[kept] = std::move((*entries)[i]);
    ++kept;
  }
  entries->resize(kept);
}

}  // namespace kepstamp
