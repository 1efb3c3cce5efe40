// Names made safe for the console.
#include "copyset/shown_name.h"

namespace kepstamp {

// Copies the text byte by byte, bytes from 128 up unchanged, and spells out control bytes, high
// digit first: 27 becomes \x1B.
std::string ShownName(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a byte from 128 up would otherwise compare below 32.
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
      continue;
    }
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
  }
  return shown;
}

}  // namespace kepstamp
