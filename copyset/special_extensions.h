// The built-in extension names that make a member worth copying: the
// program's only built-in configuration.
#ifndef KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_
#define KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_

#include <string_view>

namespace kepstamp {

// Upper-case, as a member's extension is compared with them.
inline constexpr std::string_view kSpecialExtensions[] = {"USE", "LOG"};

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_
