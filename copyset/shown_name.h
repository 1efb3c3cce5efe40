// How a file name is shown on the console: a name may hold any byte, and a
// control byte in it must not move the cursor, retitle the terminal or
// start a line of its own.
#ifndef KEPSTAMP_COPYSET_SHOWN_NAME_H_
#define KEPSTAMP_COPYSET_SHOWN_NAME_H_

#include <string>
#include <string_view>

namespace kepstamp {

// The text with each byte below 32, and 127, written as \xHH.
std::string ShownName(std::string_view text);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_SHOWN_NAME_H_
