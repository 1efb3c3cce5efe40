// The program's own calendar rules.
#include "calendar/calendar_rules.h"

namespace kepstamp {
namespace {

// Rounds a non-negative value to the nearest whole number, halves to even;
// done here so that the program needs no maths library.
int RoundHalfToEven(double value) {
  const int whole = static_cast<int>(value);
  const double fraction = value - whole;
  if (fraction > 0.5) return whole + 1;
  if (fraction < 0.5) return whole;
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace

int DaysInMonth(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return year % 4 == 0 ? 29 : 28;
    default:
      return 0;
  }
}

int WeekOfYear(int month, int day, int year) {
  const int days = DaysInMonth(month, year);
  if (days == 0) return 0;
  // Each step keeps its own precision; the stored names depend on it (a
  // double-precision 4.3 puts 7 June in week 22 instead of 23).
  const float week_share = static_cast<float>(days) / 7.0f;
  const double weeks_into_month =
      static_cast<double>(day) * static_cast<double>(week_share) / days;
  const double weeks_before_month =
      static_cast<double>(month - 1) * static_cast<double>(4.3f);
  return RoundHalfToEven(weeks_into_month + weeks_before_month);
}

int DayOfWeek(int year, int month, int day) {
  // Sakamoto's method: 0 = Sunday.
  static const int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  int weekday = (year + year / 4 - year / 100 + year / 400 +
                 kMonthOffset[(month - 1) % 12] + day) %
                7;
  return weekday + 1;
}

bool EarlierDay(const DateTime& a, const DateTime& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

bool InSupportedRange(const DateTime& when) {
  return when.year >= 1753 && when.year <= 2078;
}

}  // namespace kepstamp
