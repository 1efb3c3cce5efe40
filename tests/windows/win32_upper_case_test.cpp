// Names compare on Windows as NTFS compares them: by the system's own
// upper-case table, which CompareStringOrdinal uses when it ignores case.
#include <gtest/gtest.h>

#include "core/dos_name.h"
#include "platform/win32/text.h"
#include "platform/win32/upper_case.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {
namespace {

bool SystemSaysSame(const std::string& a, const std::string& b) {
  const std::wstring wide_a = Utf8ToUtf16<wchar_t>(a);
  const std::wstring wide_b = Utf8ToUtf16<wchar_t>(b);
  return ::CompareStringOrdinal(wide_a.data(), static_cast<int>(wide_a.size()),
                                wide_b.data(), static_cast<int>(wide_b.size()),
                                TRUE) == CSTR_EQUAL;
}

TEST(FileSystemUpperCase, NamesCompareAsTheSystemComparesThem) {
  UseSystemUpperCase(&FileSystemUpperCase);
  const std::pair<std::string, std::string> pairs[] = {
      {"SALES.001", "sales.001"},
      {"K\xc3\x84SE.001", "k\xc3\xa4se.001"},      // KÄSE käse
      {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9"},  // ÉTÉ été
      {"STRA\xc3\x9f"
       "E",
       "STRASSE"},                               // ß is not SS
      {"\xce\xa3\xce\x99", "\xcf\x83\xce\xb9"},  // ΣΙ σι
      {"\xd0\x94\xd0\x90", "\xd0\xb4\xd0\xb0"},  // ДА да
      {"\xf0\x90\x90\x80", "\xf0\x90\x90\xa8"},  // Deseret 𐐀 𐐨
      {"K\xc3\x84SE", "KASE"},
  };
  for (const auto& [a, b] : pairs) {
    EXPECT_EQ(SameDosName(a, b), SystemSaysSame(a, b)) << a << " / " << b;
    EXPECT_EQ(DosNameKey(a) == DosNameKey(b), SystemSaysSame(a, b)) << a;
  }
  EXPECT_EQ(UpperCaseName("k\xc3\xa4se"), "K\xc3\x84SE");
  UseSystemUpperCase(nullptr);
}

}  // namespace
}  // namespace kepstamp::win32
