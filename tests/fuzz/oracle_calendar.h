// The whole-run fuzzer's own calendar, written plainly from the README:
// real dates for the days and weekdays, the program's month lengths
// (February has 29 days in every year divisible by four) for its month
// ends, the week-number approximation of the weekly names, and which days
// close a period. It shares no code with the program's calendar, so that
// a fault there shows as a difference.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_CALENDAR_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_CALENDAR_H_

#include "core/date_time.h"

namespace kepstamp::fuzz::oracle {

// A date of the real (Gregorian) calendar.
struct Day {
  int year = 0;
  int month = 0;
  int day = 0;
};

bool operator==(const Day& a, const Day& b);
bool operator!=(const Day& a, const Day& b);
bool operator<(const Day& a, const Day& b);

Day DayOf(const DateTime& reading);

// Days since 1 January of the year 1, so that two days can be counted
// apart.
long DayNumber(const Day& day);
Day NextDay(const Day& day);
Day PreviousDay(const Day& day);
Day DaysLater(Day day, int days);  // earlier when days is negative

// 1 = Sunday ... 7 = Saturday.
int Weekday(const Day& day);

// February as the program counts it: 29 days in every year divisible by
// four, centuries included.
int KeptMonthLength(int month, int year);

// The week number of the weekly names: an approximation from month and
// day, n / 7 in single precision, the products in double precision, with
// the single-precision value of 4.3, to the nearest whole number.
int WeekNumber(const Day& day);

enum class Period { kNone, kDaily, kWeekly, kMonthly };

// Every day; Saturdays; the last day of the month by the program's month
// lengths (so no day of February 1900 closes its month); never.
bool ClosesPeriod(Period period, const Day& day);

// The first day of the years the clock may show.
inline constexpr Day kFirstDay{1753, 1, 1};

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_CALENDAR_H_
