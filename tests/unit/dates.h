// Dates for the tests of the calendar's rules.
#ifndef KEPSTAMP_TESTS_UNIT_DATES_H_
#define KEPSTAMP_TESTS_UNIT_DATES_H_

#include "calendar/calendar_rules.h"
#include "core/date_time.h"

namespace kepstamp::testing {

// A date with its weekday, at noon unless a time is given.
inline DateTime Date(int year, int month, int day, int hour = 12,
                     int minute = 0) {
  DateTime when;
  when.year = year;
  when.month = month;
  when.day = day;
  when.hour = hour;
  when.minute = minute;
  when.weekday = DayOfWeek(year, month, day);
  return when;
}

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_UNIT_DATES_H_
