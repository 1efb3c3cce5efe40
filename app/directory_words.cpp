// The words that name the current directory.
#include "app/directory_words.h"

#include "core/shown_name.h"

namespace kepstamp {
namespace {

// Both functions below fall back to this wording when the path is empty.
constexpr std::string_view kCurrentDirectory = "the current directory";

}  // namespace

std::string TheDirectory(std::string_view path) {
  return path.empty() ? std::string(kCurrentDirectory)
                      : "the directory " + ShownPath(path);
}

// The blank comes with the phrase because message rows join it straight to a name, as in
// "{name}{in}".
std::string InDirectory(std::string_view path) {
  return " in " +
         (path.empty() ? std::string(kCurrentDirectory) : ShownPath(path));
}

}  // namespace kepstamp
