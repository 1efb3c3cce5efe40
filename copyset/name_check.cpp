// The search-name check.
#include "copyset/name_check.h"

#include "core/name_characters.h"

namespace kepstamp {
namespace {

constexpr std::size_t kMaxBaseName = 8;
constexpr std::string_view kForbidden = "\"+,;<=>[]|:*?\\";

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int CheckSearchName(std::string_view search_name) {
  std::string_view base = search_name;
  bool drive = base.size() >= 2 && IsAsciiLetter(base[0]) && base[1] == ':';
  if (drive) base.remove_prefix(2);

  // Counted in characters, as the target's prefixes are: "ÜBERSÄTZ" is
  // eight, though sixteen bytes in UTF-8.
  bool bad = base.empty() || NameCharacters(base).size() > kMaxBaseName;
  for (char c : base) {
    if (static_cast<unsigned char>(c) < 32 ||
        kForbidden.find(c) != std::string_view::npos) {
      bad = true;
    }
  }
  if (bad) return kBadFileName;
  if (drive) return kDeviceUnavailable;
  return kNoFailure;
}

}  // namespace kepstamp
