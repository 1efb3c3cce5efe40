// The words that name the current directory.
#include "app/directory_words.h"

#include "core/shown_name.h"

namespace kepstamp {
namespace {

constexpr std::string_view kCurrentDirectory = "the current directory";

}  // namespace

std::string TheDirectory(std::string_view path) {
  return path.empty() ? std::string(kCurrentDirectory)
                      : "the directory " + ShownName(path);
}

std::string InDirectory(std::string_view path) {
  return " in " +
         (path.empty() ? std::string(kCurrentDirectory) : ShownName(path));
}

}  // namespace kepstamp
