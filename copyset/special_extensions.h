// The built-in extension names that make a member worth copying.
#ifndef KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_
#define KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace kepstamp {

using SpecialExtensions = std::vector<std::string>;

// The program's only built-in configuration.
inline constexpr std::string_view kSpecialExtensionData = " USE, LOG";

// Splits a data line at its commas and drops the blanks around each item.
SpecialExtensions LoadSpecialExtensions(std::string_view data);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_SPECIAL_EXTENSIONS_H_
