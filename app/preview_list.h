// The lists the preview (/P) adds after what it shows: a heading and one
// indented line each, so that a script can read each list the same way.
#ifndef KEPSTAMP_APP_PREVIEW_LIST_H_
#define KEPSTAMP_APP_PREVIEW_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace kepstamp {

// "HEADING:" and "  LINE" for each line, each ending in a line feed; nothing
// at all when there is no line, so that a preview without the list reads as
// it always has.
std::string PreviewList(std::string_view heading,
                        const std::vector<std::string>& lines);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PREVIEW_LIST_H_
