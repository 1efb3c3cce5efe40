// The characters of a name, for the prefixes a target base is cut from.
#ifndef KEPSTAMP_CORE_NAME_CHARACTERS_H_
#define KEPSTAMP_CORE_NAME_CHARACTERS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace kepstamp {

// The length of the well-formed UTF-8 sequence at the start of text, or 0
// when none starts there. The three-byte form of a surrogate (U+D800 to
// U+DFFF) counts as well-formed: it is how a Windows name that holds an
// unpaired surrogate is carried (WTF-8), one character that is never split.
std::size_t Utf8SequenceLength(std::string_view text);

// A name that is valid UTF-8 is split into its UTF-8 sequences, so that a
// prefix never ends halfway through a character; any other name (Latin-1
// from a DOS disk, say) into single bytes.
std::vector<std::string_view> NameCharacters(std::string_view name);

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_NAME_CHARACTERS_H_
