// The five fixed date and time texts.
#include "calendar/date_text.h"

namespace kepstamp {
namespace {

// The last two decimal digits of a number, a leading zero kept.
std::string FormatTwoDigits(int value) {
  value %= 100;
  return {static_cast<char>('0' + value / 10),
          static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string DateText(const DateTime& when, DatePattern pattern) {
  switch (pattern) {
    case DatePattern::kSlashedDate:
      return FormatTwoDigits(when.month) + "/" + FormatTwoDigits(when.day) +
             "/" + FormatTwoDigits(when.year);
    case DatePattern::kClockTime: {
      int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
      return std::to_string(hour) + ":" + FormatTwoDigits(when.minute) +
             (when.hour < 12 ? " AM" : " PM");
    }
    case DatePattern::kMonthDayYear:
      return FormatTwoDigits(when.month) + FormatTwoDigits(when.day) +
             FormatTwoDigits(when.year);
    case DatePattern::kMonthYear:
      return FormatTwoDigits(when.month) + FormatTwoDigits(when.year);
    case DatePattern::kYear:
      return FormatTwoDigits(when.year);
  }
  return {};
}

}  // namespace kepstamp
