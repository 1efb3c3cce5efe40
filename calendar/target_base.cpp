// The date-coded base name.
#include "calendar/target_base.h"

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "core/plain_text.h"
#include "core/name_characters.h"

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

}  // namespace kepstamp
