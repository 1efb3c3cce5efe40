// The oracle's names.
#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for an empty text, so callers check the length first.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

unsigned Byte(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// The length of the UTF-8 character at the start of text, 0 when none is.
std::size_t CharacterLength(std::string_view text) {
  // The text must not be empty; Characters calls this only while bytes are left.
  const unsigned lead = Byte(text, 0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range allowed for the second byte. Some lead bytes narrow it: E0 and F0 to refuse
  // characters written longer than needed, F4 to stop at U+10FFFF.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A character cut off by the end of the text counts as none, which also keeps the loop below
  // inside the text.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = Byte(text, i);
    const unsigned from = i == 1 ? low : 0x80;
    const unsigned to = i == 1 ? high : 0xBF;
    if (next < from || next > to) return 0;
  }
  return length;
}

std::string Trailing(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Counts characters, not bytes, so a letter of two bytes is never split. Blanks at the cut are
// dropped: the first three of "AB CD" give "AB", and the base is then shorter.
std::string FirstCharacters(std::string_view name, std::size_t count) {
  std::string prefix;
  const std::vector<std::string> characters = Characters(name);
  for (std::size_t i = 0; i < characters.size() && i < count; ++i)
    prefix += characters[i];
  return Trailing(prefix);
}

std::string TwoDigits(int value) {
  // The second remainder keeps a negative value in 0 to 99; 1995 gives 95.
  const int last = ((value % 100) + 100) % 100;
  return {static_cast<char>('0' + last / 10),
          static_cast<char>('0' + last % 10)};
}

// What every base of the set and period starts with.
std::string NamePart(std::string_view search_name, Period period) {
  switch (period) {
    case Period::kMonthly:
      return FirstCharacters(search_name, 4);
    case Period::kWeekly:
      return FirstCharacters(search_name, 3);
    case Period::kDaily: {
      // The first and last characters, which are the same one in a name of a single character:
      // "SALES" gives "SS" and "A" gives "AA".
      const std::vector<std::string> characters = Characters(search_name);
      return characters.empty() ? "" : characters.front() + characters.back();
    }
    case Period::kNone:
      break;
  }
  return "";
}

// Cuts at the first ".", so "A.B.C" gives "B.C"; a name without one is returned whole, and
// IsCopied then judges the name itself.
std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // Upper never changes the length, so names of different sizes cannot match.
  return a.size() == b.size() && Upper(a) == Upper(b);
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (std::size_t at = 0; at < upper.size(); ++at) {
    char& c = upper[at];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The small letters beyond ASCII that the names hold: ä, ö, ü and é
    // are C3 A4, B6, BC and A9, their capitals 0x20 below in the second
    // byte; any other byte is itself.
    if (static_cast<unsigned char>(c) != 0xC3 || at + 1 == upper.size())
      continue;
    const unsigned char next = static_cast<unsigned char>(upper[at + 1]);
    if (next == 0xA4 || next == 0xB6 || next == 0xBC || next == 0xA9) {
      // C3 A4 becomes C3 84. The index then skips this second byte, as the pair is done.
      upper[at + 1] = static_cast<char>(next - 0x20);
      ++at;
    }
  }
  return upper;
}

std::vector<std::string> Characters(std::string_view name) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = CharacterLength(name.substr(at));
    // One bad byte turns the whole name into single bytes, dropping the characters found so far.
    // IsUtf8 in oracle_log.cpp relies on this to tell the two kinds of text apart.
    if (length == 0) {
      characters.clear();
      for (char c : name) characters.emplace_back(1, c);
      return characters;
    }
    characters.emplace_back(name.substr(at, length));
    at += length;
  }
  return characters;
}

std::string TargetBase(std::string_view search_name, Period period,
                       const Day& day) {
  const std::string name = NamePart(search_name, period);
  switch (period) {
    case Period::kMonthly:
      return name + TwoDigits(day.month) + TwoDigits(day.year);
    case Period::kWeekly:
      // The week is not padded: week 5 of 1995 gives "SAL595w" for SALES and week 12 "SAL1295w".
      // The "w" stays small, so callers compare bases through Upper.
      return name + std::to_string(WeekNumber(day)) + TwoDigits(day.year) + "w";
    case Period::kDaily:
      return name + TwoDigits(day.month) + TwoDigits(day.day) +
             TwoDigits(day.year);
    case Period::kNone:
      break;
  }
  return "";
}

bool HasBaseForm(std::string_view base, std::string_view search_name,
                 Period period) {
  if (period == Period::kNone) return false;
  const std::string name = NamePart(search_name, period);
  // The size test comes first so that the cut takes a full prefix; its case does not matter.
  if (base.size() < name.size() || !SameName(base.substr(0, name.size()), name))
    return false;
  std::string_view date = base.substr(name.size());
  if (period == Period::kWeekly) {
    if (date.empty() || (date.back() != 'w' && date.back() != 'W'))
      return false;
    date.remove_suffix(1);
    // One or two digits of week and two of year, matching the unpadded week in TargetBase. Here as
    // below only the form is checked, not whether such a date exists.
    return (date.size() == 3 || date.size() == 4) && AllDigits(date);
  }
  const std::size_t digits = period == Period::kDaily ? 6 : 4;
  return date.size() == digits && AllDigits(date);
}

std::string SlashedDate(const DateTime& when) {
  return TwoDigits(when.month) + "/" + TwoDigits(when.day) + "/" +
         TwoDigits(when.year);
}

std::string ClockTime(const DateTime& when) {
  // Hours 0 and 12 both read 12, the first AM and the second PM; 13 reads 1 PM.
  const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
  return std::to_string(hour) + ":" + TwoDigits(when.minute) +
         (when.hour < 12 ? " AM" : " PM");
}

bool IsMember(std::string_view name, std::string_view search_name) {
  // Without a "." find returns npos and the whole name is compared.
  return SameName(name.substr(0, name.find('.')), search_name);
}

bool IsCopied(std::string_view member) {
  const std::string_view extension = Extension(member);
  // Only the first three characters must be digits, so "SALES.001A" is copied too.
  if (extension.size() >= 3 && AllDigits(extension.substr(0, 3))) return true;
  const std::string upper = Upper(extension);
  return upper == "USE" || upper == "LOG";
}

std::string TargetName(std::string_view base, std::string_view member) {
  const std::string_view extension = Extension(member);
  // An extension of more than three characters is kept whole; otherwise the member's last three
  // characters serve, which are the extension when it has exactly three. "SALES.001" with base
  // SALE0195 gives "SALE0195.001".
  const std::string_view kept =
      extension.size() > 3
          ? extension
          : member.substr(member.size() < 3 ? 0 : member.size() - 3);
  return std::string(base) + "." + std::string(kept);
}

bool IsLogName(std::string_view name) { return SameName(name, "Kepstamp.log"); }

bool IsMarkerName(std::string_view name) {
  return SameName(name, "Kepstamp.run");
}

int SetNameFailure(std::string_view search_name) {
  constexpr int kBadFileName = 64;
  constexpr int kDeviceUnavailable = 68;
  std::string_view name = search_name;
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') ||
                      (name[0] >= 'a' && name[0] <= 'z'));
  if (drive) name.remove_prefix(2);
  // The limit is eight characters, not bytes, counted after the drive is taken off; "C:" alone
  // leaves nothing and is a bad name.
  if (name.empty() || Characters(name).size() > 8) return kBadFileName;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("\"+,;<=>[]|:*?\\").find(c) != std::string_view::npos)
      return kBadFileName;
  }
  // The drive counts only once the rest has passed, so a bad name wins: "C:SA*" gives 64,
  // "C:SALES" 68 and "SALES" 0.
  return drive ? kDeviceUnavailable : 0;
}

}  // namespace kepstamp::fuzz::oracle
