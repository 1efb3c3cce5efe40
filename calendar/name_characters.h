// The characters of a name, for the prefixes a target base is cut from.
#ifndef KEPSTAMP_CALENDAR_NAME_CHARACTERS_H_
#define KEPSTAMP_CALENDAR_NAME_CHARACTERS_H_

#include <string_view>
#include <vector>

namespace kepstamp {

// A name that is valid UTF-8 is split into its UTF-8 sequences, so that a
// prefix never ends halfway through a character; any other name (Latin-1
// from a DOS disk, say) into single bytes.
std::vector<std::string_view> NameCharacters(std::string_view name);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_NAME_CHARACTERS_H_
