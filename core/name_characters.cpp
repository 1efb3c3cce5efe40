// Splitting a name into characters.
#include "core/name_characters.h"

#include <cstddef>

namespace kepstamp {

// Overlong forms and code points above U+10FFFF are not well-formed.
std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&text](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  auto continuation = [&](std::size_t i) {
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 80 to E0 9F would spell values below 0x800, which fit in two bytes.
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, as byte(1) must not read past the end of a cut-off sequence.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!continuation(i)) return 0;
  }
  return length;
}

// The pieces are views into the name's own bytes, which must outlive them.
std::vector<std::string_view> NameCharacters(std::string_view name) {
  std::vector<std::string_view> characters;
  std::string_view rest = name;
  while (!rest.empty()) {
    std::size_t length = Utf8SequenceLength(rest);
    if (length == 0) break;
    characters.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  // Something is left only after a malformed sequence; the characters found so far are dropped, so
  // 41 C3 A9 FF gives four single bytes.
  if (!rest.empty()) {
    characters.clear();
    for (std::size_t i = 0; i < name.size(); ++i)
      characters.push_back(name.substr(i, 1));
  }
  return characters;
}

}  // namespace kepstamp
