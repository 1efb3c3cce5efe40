// The search-name check.
#include "copyset/name_check.h"

#include "core/name_characters.h"
#include "core/shown_name.h"

namespace kepstamp {
namespace {

// Finds at most one fault in a search name and translates it. CheckName stops at the first fault
// and puts it in a NameCheck. NameCheckFailure and NameFaultWords each read that result, for a
// number and for words, without looking at the name again.
constexpr std::size_t kMaxBaseName = 8;
constexpr std::string_view kForbidden = "\"+,;<=>[]|:*?\\";

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsForbidden(char c) {
  // The cast keeps UTF-8 bytes of 128 and up from comparing as negative, and so below 32, where
  // char is signed.
  return static_cast<unsigned char>(c) < 32 ||
         kForbidden.find(c) != std::string_view::npos;
}

}  // namespace

NameCheck CheckName(std::string_view search_name) {
  std::string_view base = search_name;
  const bool drive =
      base.size() >= 2 && IsAsciiLetter(base[0]) && base[1] == ':';
  // Removed first, so that its colon is not found as forbidden and its two characters do not count
  // towards the eight.
  if (drive) base.remove_prefix(2);

  NameCheck check;
  // Counted in characters, as the target's prefixes are: "ÜBERSÄTZ" is
  // eight, though sixteen bytes in UTF-8.
  if (base.empty()) {
    check.fault = NameFault::kEmpty;
  } else if (NameCharacters(base).size() > kMaxBaseName) {
    check.fault = NameFault::kTooLong;
  } else {
    for (char c : base) {
      if (!IsForbidden(c)) continue;
      check.fault = NameFault::kForbidden;
      check.character = c;
      break;
    }
  }
  // The drive is reported only when the rest is valid: C:SALES gives kDriveLetter, but C: gives
  // kEmpty and C:SALE* gives kForbidden.
  if (check.fault == NameFault::kNone && drive)
    check.fault = NameFault::kDriveLetter;
  return check;
}

int NameCheckFailure(const NameCheck& check) {
  switch (check.fault) {
    case NameFault::kNone:
      return kNoFailure;
    case NameFault::kDriveLetter:
      return kDeviceUnavailable;
    case NameFault::kEmpty:
    case NameFault::kTooLong:
    case NameFault::kForbidden:
      break;
  }
  return kBadFileName;
}

std::string NameFaultWords(const NameCheck& check) {
  switch (check.fault) {
    case NameFault::kNone:
      break;
    case NameFault::kEmpty:
      return "is empty";
    case NameFault::kTooLong:
      return "is longer than eight characters";
    case NameFault::kForbidden:
      return "holds " + ShownName(std::string_view(&check.character, 1)) +
             ", which no DOS name may hold";
    case NameFault::kDriveLetter:
      return "starts with a drive letter: the set must be in the current "
             "directory";
  }
  return {};
}

}  // namespace kepstamp
