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

TargetBaseForm::TargetBaseForm(const std::string& search_name, Period period)
    : period_(period) {
  if (period == Period::kNone) return;
  // The name part is what the base of any day starts with: that of a day
  // whose date text is all digits of a known length ("0195", "495w",
  // "013195").
  const DateTime any_day{1995, 1, 31, 0, 0, 0, 3};
  name_part_ = BuildTargetBase(search_name, period, any_day);
  name_part_.resize(name_part_.size() - (period == Period::kDaily ? 6 : 4));
}

bool TargetBaseForm::Matches(std::string_view base) const {
  if (period_ == Period::kNone) return false;
  const std::optional<std::size_t> name_part = DosNamePrefix(base, name_part_);
  if (!name_part) return false;
  std::string_view date = base.substr(*name_part);
  if (period_ == Period::kWeekly) {
    // A week number of one or two digits, the year's two, and "w".
    if (date.size() < 4 || date.size() > 5 ||
        (date.back() != 'w' && date.back() != 'W'))
      return false;
    date.remove_suffix(1);
  } else if (date.size() != (period_ == Period::kDaily ? 6u : 4u)) {
    return false;
  }
  for (char c : date) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace kepstamp
