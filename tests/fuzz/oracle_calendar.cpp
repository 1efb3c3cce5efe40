// The oracle's calendar.
#include "tests/fuzz/oracle_calendar.h"

namespace kepstamp::fuzz::oracle {
namespace {

// Keeps two month lengths side by side: the real one, and a kept one that gives February 29 days
// whenever four divides the year. They differ only in centuries that 400 does not divide, such as
// 1900. Stepping from day to day, day numbers and weekdays rest on the real lengths, month ends on
// the kept ones, so exchanging them would shift dates around those Februaries.
bool RealLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int RealMonthLength(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && RealLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool operator==(const Day& a, const Day& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool operator!=(const Day& a, const Day& b) { return !(a == b); }

bool operator<(const Day& a, const Day& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

Day DayOf(const DateTime& reading) {
  return Day{reading.year, reading.month, reading.day};
}

// Adds the days of the finished years, then the finished months, then the day: 1 March of the year
// 4 gives 1095 + 31 + 29 + 0 = 1155.
long DayNumber(const Day& day) {
  const long years = day.year - 1;
  long number = years * 365 + years / 4 - years / 100 + years / 400;
  for (int month = 1; month < day.month; ++month)
    number += RealMonthLength(month, day.year);
  return number + day.day - 1;
}

Day NextDay(const Day& day) {
  Day next = day;
  if (++next.day > RealMonthLength(next.month, next.year)) {
    next.day = 1;
    if (++next.month > 12) {
      next.month = 1;
      ++next.year;
    }
  }
  return next;
}

Day PreviousDay(const Day& day) {
  Day previous = day;
  if (--previous.day < 1) {
    if (--previous.month < 1) {
      previous.month = 12;
      --previous.year;
    }
    // Set only after the month and year have stepped back, since the length needed is the earlier
    // month's.
    previous.day = RealMonthLength(previous.month, previous.year);
  }
  return previous;
}

Day DaysLater(Day day, int days) {
  for (; days > 0; --days) day = NextDay(day);
  for (; days < 0; ++days) day = PreviousDay(day);
  return day;
}

int Weekday(const Day& day) {
  // 1 January of the year 1 (day 0) was a Monday.
  return static_cast<int>((DayNumber(day) + 1) % 7) + 1;
}

int KeptMonthLength(int month, int year) {
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return RealMonthLength(month, year);
}

int WeekNumber(const Day& day) {
  const int days = KeptMonthLength(day.month, day.year);
  // On paper days cancels out and leaves day / 7, but the rounding of each step is part of the
  // result, so the expression must not be simplified. 31 December gives about 4.43 + 47.3 = 51.73,
  // hence week 52.
  const float share = static_cast<float>(days) / 7.0f;
  const double into_month = static_cast<double>(day.day) *
                            static_cast<double>(share) /
                            static_cast<double>(days);
  const double before_month =
      static_cast<double>(day.month - 1) * static_cast<double>(4.3f);
  // For real dates the sum is never near a half (the nearest is about
  // 8e-7 away), so the way halves round does not matter.
  return static_cast<int>(into_month + before_month + 0.5);
}

bool ClosesPeriod(Period period, const Day& day) {
  switch (period) {
    case Period::kDaily:
      return true;
    case Period::kWeekly:
      return Weekday(day) == 7;
    case Period::kMonthly:
      return day.day == KeptMonthLength(day.month, day.year);
    case Period::kNone:
      break;
  }
  return false;
}

}  // namespace kepstamp::fuzz::oracle
