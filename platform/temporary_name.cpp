// The temporary-name form.
#include "platform/temporary_name.h"

namespace kepstamp {
namespace {

// Tells from the characters alone, without touching a file, whether a name has the temporary form.
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  // The length, 10 + 6 + 4 = 20, is checked first: on a shorter name the last substr could throw.
  if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomPart +
                         kTemporarySuffix.size() ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      name.substr(kTemporaryPrefix.size() + kTemporaryRandomPart) !=
          kTemporarySuffix)
    return false;
  for (char c : name.substr(kTemporaryPrefix.size(), kTemporaryRandomPart)) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

}  // namespace kepstamp
