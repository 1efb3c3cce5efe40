// The program's own calendar: month lengths, the week-number approximation,
// weekdays, the order of days and the range of dates the clock may show.
#ifndef KEPSTAMP_CALENDAR_CALENDAR_RULES_H_
#define KEPSTAMP_CALENDAR_CALENDAR_RULES_H_

#include "core/date_time.h"

namespace kepstamp {

// February has 29 days in every year divisible by 4, centuries included;
// a month number outside 1-12 has 0 days.
int DaysInMonth(int month, int year);

// An approximation of the week of the year from month and day, computed
// with exactly the precisions the stored names were made with: n / 7 in
// single precision, the products in double, the constant 4.3 as the
// single-precision value, rounded half to even.
int WeekOfYear(int month, int day, int year);

// 1 = Sunday ... 7 = Saturday, on the Gregorian calendar.
int DayOfWeek(int year, int month, int day);

// Whether a date comes before another; the time of day does not count.
bool EarlierDay(const DateTime& a, const DateTime& b);

// True for dates from 1 January 1753 to 31 December 2078.
bool InSupportedRange(const DateTime& when);

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_CALENDAR_RULES_H_
