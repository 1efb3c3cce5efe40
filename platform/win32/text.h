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

// The character at text[at] and, in *length, how many bytes it takes. A
// byte that starts no valid sequence (a Latin-1 name typed on a DOS
// keyboard, say) stands for the character of the same number, so that no
// input is ever lost or refused. The three-byte form of a surrogate is
// taken as that surrogate, so that a name with an unpaired one comes back
// to the very units Windows gave.
inline char32_t DecodeUtf8At(std::string_view text, std::size_t at,
                             std::size_t* length) {
  auto byte = [&text](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  auto continuation = [&](std::size_t i) {
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  const unsigned char lead = byte(at);
  *length = 1;
  if (lead >= 0xC2 && lead <= 0xDF && continuation(at + 1)) {
    *length = 2;
    return ((lead & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu);
  }
  if (lead >= 0xE0 && lead <= 0xEF && continuation(at + 1) &&
      continuation(at + 2)) {
    const char32_t code = ((lead & 0x0Fu) << 12) |
                          ((byte(at + 1) & 0x3Fu) << 6) |
                          (byte(at + 2) & 0x3Fu);
    if (code >= 0x800) {  // overlong forms are not UTF-8
      *length = 3;
      return code;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(at + 1) &&
             continuation(at + 2) && continuation(at + 3)) {
    const char32_t code =
        ((lead & 0x07u) << 18) | ((byte(at + 1) & 0x3Fu) << 12) |
        ((byte(at + 2) & 0x3Fu) << 6) | (byte(at + 3) & 0x3Fu);
    if (code >= 0x10000 && code <= 0x10FFFF) {
      *length = 4;
      return code;
    }
  }
  return lead;
}

// Puts the UTF-16 units of one character at out (room for two): answers
// how many.
template <typename Char>
std::size_t EncodeUtf16(char32_t code, Char* out) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out[0] = static_cast<Char>(0xD800 + (code >> 10));
    out[1] = static_cast<Char>(0xDC00 + (code & 0x3FF));
    return 2;
  }
  out[0] = static_cast<Char>(code);
  return 1;
}

template <typename Char>
std::basic_string<Char> Utf8ToUtf16(std::string_view text) {
  static_assert(sizeof(Char) == 2, "UTF-16 code units");
  std::basic_string<Char> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    Char units[2];
    out.append(units, EncodeUtf16(DecodeUtf8At(text, i, &length), units));
    i += length;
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
inline bool NeedsCarriageReturn(std::string_view text, std::size_t at) {
  return text[at] == '\n' && (at == 0 || text[at - 1] != '\r');
}

// Console text is written in pieces through a buffer of the caller's, so
// that it takes no memory: even the report of exhausted memory can be
// shown. Each fills out, which has room for `room` units (at least two),
// with the text from text[from] on, CR LF line ends made; sets *filled to
// the units written and answers where the next piece starts (text.size()
// after the last).

// As UTF-16, whole characters only: a surrogate pair is never split.
template <typename Char>
std::size_t NextUtf16Piece(std::string_view text, std::size_t from, Char* out,
                           std::size_t room, std::size_t* filled) {
  static_assert(sizeof(Char) == 2, "UTF-16 code units");
  std::size_t used = 0;
  while (from < text.size() && used + 2 <= room) {
    if (NeedsCarriageReturn(text, from)) {
      out[used++] = Char('\r');
      out[used++] = Char('\n');
      ++from;
      continue;
    }
    std::size_t length = 1;
    used += EncodeUtf16(DecodeUtf8At(text, from, &length), out + used);
    from += length;
  }
  *filled = used;
  return from;
}

// As the bytes they are.
inline std::size_t NextBytePiece(std::string_view text, std::size_t from,
                                 char* out, std::size_t room,
                                 std::size_t* filled) {
  std::size_t used = 0;
  while (from < text.size() && used + 2 <= room) {
    if (NeedsCarriageReturn(text, from)) out[used++] = '\r';
    out[used++] = text[from++];
  }
  *filled = used;
  return from;
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_TEXT_H_
