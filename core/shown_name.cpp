// Names made safe for the console.
#include "core/shown_name.h"

#include "core/name_characters.h"

namespace kepstamp {
namespace {

// A byte that a terminal may act on: the C0 controls and DEL, and on its
// own (not inside a UTF-8 character) a byte of the C1 range, which a
// terminal reading bytes takes as CSI, NEL or OSC.
bool IsControlByte(unsigned char byte) {
  return byte < 32 || byte == 127 || (byte >= 0x80 && byte <= 0x9F);
}

// A UTF-8 character of the C1 range U+0080 to U+009F: C2 80 to C2 9F.
bool IsC1Character(std::string_view character) {
  return character.size() == 2 &&
         static_cast<unsigned char>(character[0]) == 0xC2 &&
         static_cast<unsigned char>(character[1]) <= 0x9F;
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

}  // namespace

std::string ShownName(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = Utf8SequenceLength(text);
    std::string_view piece = text.substr(0, length == 0 ? 1 : length);
    text.remove_prefix(piece.size());
    if (length > 1 ? IsC1Character(piece)
                   : IsControlByte(static_cast<unsigned char>(piece[0]))) {
      AppendEscaped(piece, &shown);
    } else {
      shown += piece;
    }
  }
  return shown;
}

}  // namespace kepstamp
