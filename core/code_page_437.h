// Text that DOS wrote: the code page of the original IBM PC, in which a
// log carried over from a DOS disk names its sets (K\x8eSE is KÄSE).
#ifndef KEPSTAMP_CORE_CODE_PAGE_437_H_
#define KEPSTAMP_CORE_CODE_PAGE_437_H_

#include <string>
#include <string_view>

namespace kepstamp {

// True when the whole text is well-formed UTF-8 (Utf8SequenceLength).
bool IsUtf8(std::string_view text);

// The text read as code page 437, in UTF-8: bytes below 128 as they are,
// each other byte as the character DOS showed for it.
std::string FromCodePage437(std::string_view text);

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_CODE_PAGE_437_H_
