// The date-coded base name.
#include "calendar/target_base.h"

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "core/dos_name.h"
#include "core/name_characters.h"
#include "core/plain_text.h"

namespace kepstamp {
namespace {

// The first length characters of the name, without trailing blanks.
std::string TrimmedPrefix(const std::string& name, std::size_t length) {
  std::string prefix;
  std::vector<std::string_view> characters = NameCharacters(name);
  for (std::size_t i = 0; i < characters.size() && i < length; ++i)
    prefix += characters[i];
  return std::string(TrimTrailingBlanks(prefix));
}

}  // namespace

std::string BuildTargetBase(const std::string& search_name, Period period,
                            const DateTime& today) {
  switch (period) {
    case Period::kMonthly:
      return TrimmedPrefix(search_name, 4) +
             DateText(today, DatePattern::kMonthYear);
    case Period::kWeekly:
      return TrimmedPrefix(search_name, 3) +
             std::to_string(WeekOfYear(today.month, today.day, today.year)) +
             DateText(today, DatePattern::kYear) + "w";
    case Period::kDaily: {
      std::string ends;
      std::vector<std::string_view> characters = NameCharacters(search_name);
      if (!characters.empty()) {
        ends += characters.front();
        ends += characters.back();
      }
      return ends + DateText(today, DatePattern::kMonthDayYear);
    }
    case Period::kNone:
      break;
  }
  return {};
}

bool IsTargetBaseOf(std::string_view base, const std::string& search_name,
                    Period period) {
  if (period == Period::kNone) return false;
  // The name part is what the base of any day starts with: that of a day
  // whose date text is all digits of a known length.
  const DateTime any_day{1995, 1, 31, 0, 0, 0, 2};
  const std::string some_base = BuildTargetBase(search_name, period, any_day);
  const std::size_t date_length = period == Period::kMonthly ? 4
                                  : period == Period::kDaily ? 6
                                                             : 3;  // "495w"
  const std::size_t name_length =
      some_base.size() - date_length - (period == Period::kWeekly ? 1 : 0);
  if (base.size() < name_length ||
      !SameDosName(base.substr(0, name_length),
                   std::string_view(some_base).substr(0, name_length)))
    return false;
  std::string_view date = base.substr(name_length);
  if (period == Period::kWeekly) {
    // A week number of one or two digits, the year's two, and "w".
    if (date.size() < 4 || date.size() > 5 ||
        (date.back() != 'w' && date.back() != 'W'))
      return false;
    date.remove_suffix(1);
  } else if (date.size() != date_length) {
    return false;
  }
  for (char c : date) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace kepstamp
