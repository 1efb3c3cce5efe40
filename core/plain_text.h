// The few text operations the rules share: DOS names and the command line
// know only ASCII case and blanks.
#ifndef KEPSTAMP_CORE_PLAIN_TEXT_H_
#define KEPSTAMP_CORE_PLAIN_TEXT_H_

#include <string_view>

namespace kepstamp {

inline char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text without its trailing blanks (character 32 only).
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_PLAIN_TEXT_H_
