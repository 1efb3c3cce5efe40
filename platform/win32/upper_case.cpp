// The file system's upper-case table, asked one character at a time.
#include "platform/win32/upper_case.h"

#include "platform/win32/windows.h"

namespace kepstamp::win32 {

std::uint32_t FileSystemUpperCase(std::uint32_t character) {
  // Surrogates and the characters made of two of them fold to themselves.
  if (character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF))
    return character;
  const wchar_t unit = static_cast<wchar_t>(character);
  wchar_t upper = unit;
  // Without LCMAP_LINGUISTIC_CASING the mapping is the file system's, not
  // a language's. A character it cannot map stays as it is.
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &unit, 1, &upper,
                      1, nullptr, nullptr, 0) != 1)
    return character;
  return static_cast<std::uint32_t>(upper);
}

}  // namespace kepstamp::win32
