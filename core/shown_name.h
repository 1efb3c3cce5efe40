// How a file name is shown on the console: a name may hold any byte, and a
// control character in it must not move the cursor, retitle the terminal or
// start a line of its own.
#ifndef KEPSTAMP_CORE_SHOWN_NAME_H_
#define KEPSTAMP_CORE_SHOWN_NAME_H_

#include <string>
#include <string_view>

namespace kepstamp {

// The text with each control character written as \xHH, byte by byte: the
// bytes below 32 and 127, the C1 characters U+0080 to U+009F (C2 80 to C2
// 9F), the bidirectional controls (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), the line and paragraph separators U+2028 and
// U+2029, the bytes 0x80 to 0x9F that are not part of a UTF-8 character,
// and the backslash, so that every \x shown is an escape. Everything else,
// UTF-8 or a Latin-1 letter from a DOS disk, is shown as it is.
std::string ShownName(std::string_view text);

// A directory's path, escaped as a name but for the backslash, which is
// the separator of a Windows path.
std::string ShownPath(std::string_view path);

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_SHOWN_NAME_H_
