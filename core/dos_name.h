// DOS names are case-blind: the comparison used for file sets and records,
// and the key that finds a name in a hash by that comparison.
#ifndef KEPSTAMP_CORE_DOS_NAME_H_
#define KEPSTAMP_CORE_DOS_NAME_H_

#include <string>
#include <string_view>

#include "core/plain_text.h"

namespace kepstamp {

// Equal but for the case of the ASCII letters; other bytes must match.
inline bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// The name with its ASCII letters upper-cased: two names have one key
// exactly when SameDosName holds for them.
inline std::string DosNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = UpperAscii(c);
  return key;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_DOS_NAME_H_
