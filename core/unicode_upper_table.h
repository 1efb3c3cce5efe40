// The simple upper-case mapping of Unicode, generated from the Unicode
// Character Database (core/unicode_upper_table.cpp): one character for
// one, as names are compared.
#ifndef KEPSTAMP_CORE_UNICODE_UPPER_TABLE_H_
#define KEPSTAMP_CORE_UNICODE_UPPER_TABLE_H_

#include <cstddef>
#include <cstdint>

namespace kepstamp {

struct UpperCaseMapping {
  std::uint32_t character;
  std::uint32_t upper;
};

// In the order of the characters, for a binary search.
extern const UpperCaseMapping kUnicodeUpperCase[];
extern const std::size_t kUnicodeUpperCaseCount;

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_UNICODE_UPPER_TABLE_H_
