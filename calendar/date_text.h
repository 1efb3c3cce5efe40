// The five fixed date and time texts used in target names and log lines.
#ifndef KEPSTAMP_CALENDAR_DATE_TEXT_H_
#define KEPSTAMP_CALENDAR_DATE_TEXT_H_

#include <string>

#include "core/date_time.h"

namespace kepstamp {

enum class DatePattern {
  kSlashedDate,   // "mm/dd/yy"    01/05/95
  kClockTime,     // "h:mm AM/PM"  3:07 PM
  kMonthDayYear,  // "mmddyy"      010595
  kMonthYear,     // "mmyy"        0195
  kYear,          // "yy"          95
};

std::string DateText(const DateTime& when, DatePattern pattern);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_DATE_TEXT_H_
