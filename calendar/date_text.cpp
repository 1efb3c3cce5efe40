// The five fixed date and time texts.
#include "calendar/date_text.h"

namespace kepstamp {
namespace {

std::string TwoDigits(int value) {
  value %= 100;
  return {static_cast<char>('0' + value / 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string DateText(const DateTime& when, DatePattern pattern) {
  switch (pattern) {
    case DatePattern::kSlashedDate:
      return TwoDigits(when.month) + "/" + TwoDigits(when.day) + "/" +
             TwoDigits(when.year);
    case DatePattern::kClockTime: {
      int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
      return std::to_string(hour) + ":" + TwoDigits(when.minute) +
             (when.hour < 12 ? " AM" : " PM");
    }
    case DatePattern::kMonthDayYear:
      return TwoDigits(when.month) + TwoDigits(when.day) + TwoDigits(when.year);
    case DatePattern::kMonthYear:
      return TwoDigits(when.month) + TwoDigits(when.year);
    case DatePattern::kYear:
      return TwoDigits(when.year);
  }
  return {};
}

}  // namespace kepstamp
