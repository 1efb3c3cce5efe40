// The preview's lists.
#include "app/preview_list.h"

namespace kepstamp {

// Joins the lines in the order given and as they are, so a line feed inside one would split its
// entry.
std::string PreviewList(std::string_view heading,
                        const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string text(heading);
  text += ":\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

}  // namespace kepstamp
