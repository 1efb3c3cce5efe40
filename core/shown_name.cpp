// Names made safe for the console.
#include "core/shown_name.h"

#include <cstddef>
#include <cstdint>

#include "core/name_characters.h"

namespace kepstamp {
namespace {

// A byte that a terminal may act on: the C0 controls and DEL, and on its
// own (not inside a UTF-8 character) a byte of the C1 range, which a
// terminal reading bytes takes as CSI, NEL or OSC. A backslash too, so
// that every \x on the console is an escape.
bool IsEscapedByte(unsigned char byte) {
  return byte < 32 || byte == 127 || (byte >= 0x80 && byte <= 0x9F) ||
         byte == '\\';
}

// The code point of a UTF-8 character of two or three bytes; 0 for others,
// none of which is escaped.
std::uint32_t TwoOrThreeByteCharacter(std::string_view character) {
  auto byte = [&character](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
  };
  if (character.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  if (character.size() == 3)
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  return 0;
}

// A character a terminal acts on, or that changes how it shows the text
// around it: the C1 controls (CSI, NEL, OSC), the bidirectional controls,
// which reorder what follows (SALES.001<U+202E>exe.TXT shown as
// SALES.001TXT.exe), and the line and paragraph separators, which can fake
// a new line.
bool IsEscapedCharacter(std::string_view character) {
  const std::uint32_t c = TwoOrThreeByteCharacter(character);
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E ||
         c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

void AppendEscaped(std::string_view bytes, std::string* shown) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    *shown += "\\x";
    *shown += kHex[byte >> 4];
    *shown += kHex[byte & 0xF];
  }
}

// The text, escaped; a backslash only when asked.
std::string Shown(std::string_view text, bool backslash_escaped) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = Utf8SequenceLength(text);
    std::string_view piece = text.substr(0, length == 0 ? 1 : length);
    text.remove_prefix(piece.size());
    const bool escaped =
        length > 1 ? IsEscapedCharacter(piece)
                   : IsEscapedByte(static_cast<unsigned char>(piece[0])) &&
                         (backslash_escaped || piece[0] != '\\');
    if (escaped) {
      AppendEscaped(piece, &shown);
    } else {
      shown += piece;
    }
  }
  return shown;
}

}  // namespace

std::string ShownName(std::string_view text) { return Shown(text, true); }

std::string ShownPath(std::string_view path) { return Shown(path, false); }

}  // namespace kepstamp
