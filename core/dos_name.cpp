// The case-blind comparison of names.
#include "core/dos_name.h"

#include <algorithm>

#include "core/name_characters.h"
#include "core/unicode_upper_table.h"

namespace kepstamp {
namespace {

CharacterUpperCase system_upper_case = nullptr;

// One piece of a name as names compare: a character's upper-case form, or
// a byte that is no part of a UTF-8 character. The two never equal each
// other, so a Latin-1 byte is never taken for a character.
struct NamePiece {
  std::uint32_t value = 0;
  bool is_byte = false;

  bool operator==(const NamePiece& other) const {
    return value == other.value && is_byte == other.is_byte;
  }
};

// The code point of a well-formed UTF-8 sequence (Utf8SequenceLength).
std::uint32_t CodePoint(std::string_view sequence) {
  auto byte = [&sequence](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[i]));
  };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 |
             (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

void AppendUtf8(std::uint32_t character, std::string* text) {
  auto add = [text](std::uint32_t byte) {
    *text += static_cast<char>(static_cast<unsigned char>(byte));
  };
  if (character < 0x80) {
    add(character);
  } else if (character < 0x800) {
    add(0xC0 | character >> 6);
    add(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    add(0xE0 | character >> 12);
    add(0x80 | (character >> 6 & 0x3F));
    add(0x80 | (character & 0x3F));
  } else {
    add(0xF0 | character >> 18);
    add(0x80 | (character >> 12 & 0x3F));
    add(0x80 | (character >> 6 & 0x3F));
    add(0x80 | (character & 0x3F));
  }
}

// Takes the next piece off the front of the name.
NamePiece TakePiece(std::string_view* name) {
  NamePiece piece;
  // An ASCII byte, which nearly every name is made of, is a character of
  // its own: no sequence to read, no table to search.
  const unsigned char first = static_cast<unsigned char>(name->front());
  if (first < 0x80) {
    piece.value = UpperCaseCharacter(first);
    name->remove_prefix(1);
    return piece;
  }
  const std::size_t length = Utf8SequenceLength(*name);
  if (length == 0) {
    piece.value = static_cast<unsigned char>(name->front());
    piece.is_byte = true;
    name->remove_prefix(1);
    return piece;
  }
  piece.value = UpperCaseCharacter(CodePoint(name->substr(0, length)));
  name->remove_prefix(length);
  return piece;
}

}  // namespace

std::uint32_t UpperCaseCharacter(std::uint32_t character) {
  // The ASCII letters, which nearly every name is made of, without a search.
  if (character < 0x80)
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A'
                                                : character;
  if (system_upper_case != nullptr) return system_upper_case(character);
  const UpperCaseMapping* end = kUnicodeUpperCase + kUnicodeUpperCaseCount;
  const UpperCaseMapping* found = std::lower_bound(
      kUnicodeUpperCase, end, character,
      [](const UpperCaseMapping& mapping, std::uint32_t wanted) {
        return mapping.character < wanted;
      });
  return found != end && found->character == character ? found->upper
                                                       : character;
}

void UseSystemUpperCase(CharacterUpperCase upper_case) {
  system_upper_case = upper_case;
}

std::string UpperCaseName(std::string_view name) {
  std::string upper;
  upper.reserve(name.size());
  while (!name.empty()) {
    const std::string_view before = name;
    const NamePiece piece = TakePiece(&name);
    if (piece.is_byte)
      upper += before.front();
    else
      AppendUtf8(piece.value, &upper);
  }
  return upper;
}

bool SameDosName(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (!(TakePiece(&a) == TakePiece(&b))) return false;
  }
  return a.empty() && b.empty();
}

std::optional<std::size_t> DosNamePrefix(std::string_view name,
                                         std::string_view prefix) {
  std::string_view rest = name;
  while (!prefix.empty()) {
    if (rest.empty() || !(TakePiece(&rest) == TakePiece(&prefix)))
      return std::nullopt;
  }
  return name.size() - rest.size();
}

}  // namespace kepstamp
