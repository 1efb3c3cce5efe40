// Names are case-blind, as DOS names were: the one comparison used for
// members, case twins, targets, record files and the log's names, and the
// upper-case form of a name that a lookup by that comparison uses.
//
// Case is ignored for every letter, not only the ASCII ones: a name's UTF-8
// characters compare by Unicode's simple upper-case mapping, one character
// for one (käse is KÄSE; ß stays ß), as DOS compared by its country table.
// A byte that is not part of a UTF-8 character (a Latin-1 name from a DOS
// disk) compares as itself.
#ifndef KEPSTAMP_CORE_DOS_NAME_H_
#define KEPSTAMP_CORE_DOS_NAME_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kepstamp {

// The character's upper-case form; the character itself when it has none.
std::uint32_t UpperCaseCharacter(std::uint32_t character);

// A system whose file system folds case by a table of its own (Windows:
// NTFS compares names by its upper-case table, as CompareStringOrdinal
// does) installs that rule at start, before any name is compared, so that
// the run takes for one name exactly what the file system takes for one.
// Without it, the Unicode table above serves. The ASCII letters fold the
// same under every rule.
using CharacterUpperCase = std::uint32_t (*)(std::uint32_t character);
void UseSystemUpperCase(CharacterUpperCase upper_case);

// The name with each UTF-8 character upper-cased, other bytes as they are:
// two names have one upper-case form exactly when SameDosName holds for
// them, so it is also the key that finds a name by that comparison.
std::string UpperCaseName(std::string_view name);

// Equal but for case.
bool SameDosName(std::string_view a, std::string_view b);

// When the name starts with the prefix, ignoring case: the length in bytes
// of that start of the name (an upper-case letter may be longer or shorter
// than its lower-case one); none when it does not.
std::optional<std::size_t> DosNamePrefix(std::string_view name,
                                         std::string_view prefix);

// The key of a name for a lookup by SameDosName.
inline std::string DosNameKey(std::string_view name) {
  return UpperCaseName(name);
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_DOS_NAME_H_
