// Text at the Windows edge: UTF-8 inside the program, UTF-16 in every call
// to the system, and the shape of the command line Windows hands over.
//
// Pure functions on plain strings (templates on the 16-bit character type,
// wchar_t on Windows), so that they are tested on every platform.
//
// Windows names are sequences of 16-bit units that need not be valid
// UTF-16: an unpaired surrogate is a legal file name. Such a unit becomes
// the three-byte form UTF-8 would give it (as WTF-8 does) and comes back to
// the same unit, so every name the listing returns can be opened again.
#ifndef KEPSTAMP_PLATFORM_WIN32_TEXT_H_
#define KEPSTAMP_PLATFORM_WIN32_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kepstamp::win32 {

template <typename Char>
std::string Utf16ToUtf8(std::basic_string_view<Char> text) {
  static_assert(sizeof(Char) == 2, "UTF-16 code units");
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = static_cast<char16_t>(text[i]);
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      char32_t low = static_cast<char16_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// A byte that starts no valid sequence (a Latin-1 name typed on a DOS
// keyboard, say) stands for the character of the same number, so that no
// input is ever lost or refused here.
template <typename Char>
std::basic_string<Char> Utf8ToUtf16(std::string_view text) {
  static_assert(sizeof(Char) == 2, "UTF-16 code units");
  std::basic_string<Char> out;
  out.reserve(text.size());
  auto byte = [&text](std::size_t at) {
    return static_cast<unsigned char>(text[at]);
  };
  auto continuation = [&](std::size_t at) {
    return at < text.size() && (byte(at) & 0xC0) == 0x80;
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    char32_t code = lead;
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
      code = ((lead & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) &&
               continuation(i + 2)) {
      code = ((lead & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) |
             (byte(i + 2) & 0x3Fu);
      length = code >= 0x800 ? 3 : 1;  // overlong forms are not UTF-8
    } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) &&
               continuation(i + 2) && continuation(i + 3)) {
      code = ((lead & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) |
             ((byte(i + 2) & 0x3Fu) << 6) | (byte(i + 3) & 0x3Fu);
      length = code >= 0x10000 && code <= 0x10FFFF ? 4 : 1;
    }
    if (length == 1) code = lead;
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<Char>(0xD800 + (code >> 10));
      out += static_cast<Char>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<Char>(code);
    }
  }
  return out;
}

// What follows the program's own name on a command line, found as the C
// runtime of Windows finds it: quotes switch quoting on and off (a name
// holds no quote, so nothing escapes them), and the name ends at the first
// blank or tab outside quotes. The blanks and tabs that separate it go too;
// the rest is left as it stands, quotes and all, as the DOS command tail was.
template <typename Char>
std::basic_string_view<Char> AfterProgramName(
    std::basic_string_view<Char> line) {
  auto blank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
  std::size_t at = 0;
  bool quoted = false;
  for (; at < line.size() && (quoted || !blank(line[at])); ++at) {
    if (line[at] == Char('"')) quoted = !quoted;
  }
  while (at < line.size() && blank(line[at])) ++at;
  return line.substr(at);
}

// Console lines end in CR LF on Windows: every line feed not already
// preceded by a carriage return gets one.
inline std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_TEXT_H_
