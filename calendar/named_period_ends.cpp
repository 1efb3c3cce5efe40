// The period ends that copies' bases name.
#include "calendar/named_period_ends.h"

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/period_end.h"
#include "calendar/two_digit_year.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// The number the digits spell; -1 when they are none.
int Number(std::string_view digits) {
  if (digits.empty()) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The date, when it is one of the calendar (no 30 February, no 29
// February 1900).
std::optional<DateTime> RealDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  DateTime date{year, month, day, 0, 0, 0, 0};
  const DateTime real = AddDays(date, 0);
  if (real.year != year || real.month != month || real.day != day)
    return std::nullopt;
  return real;
}

}  // namespace

NamedPeriodEnds::NamedPeriodEnds(const std::string& search_name, Period period,
                                 const DateTime& today)
    : period_(period), today_(today), form_(search_name, period) {}

std::optional<DateTime> NamedPeriodEnds::InYear(std::string_view date_part,
                                                int year) const {
  std::optional<DateTime> end;
  switch (period_) {
    case Period::kDaily:
      end = RealDate(year, Number(date_part.substr(0, 2)),
                     Number(date_part.substr(2, 2)));
      break;
    case Period::kMonthly: {
      const int month = Number(date_part.substr(0, 2));
      end = RealDate(year, month, DaysInMonth(month, year));
      break;
    }
    case Period::kWeekly: {
      // The latest Saturday of the year that has the name: the week number
      // is an approximation, and two Saturdays in a row may share one.
      DateTime saturday = *RealDate(year, 12, 31);
      saturday = AddDays(saturday, -(saturday.weekday % 7));
      for (; saturday.year == year; saturday = AddDays(saturday, -7)) {
        if (EarlierDay(today_, saturday)) continue;
        if (DosNameKey(BuildTargetBase("", period_, saturday)) ==
            DosNameKey(date_part))
          return saturday;
      }
      return std::nullopt;
    }
    case Period::kNone:
      return std::nullopt;
  }
  // A period end is a day on which a copying run happens, by the program's
  // own month lengths (a February of 29 days in 1900 has no end).
  if (!end || EarlierDay(today_, *end) || !DecidePeriodEnd(period_, *end))
    return std::nullopt;
  return end;
}

std::optional<DateTime> NamedPeriodEnds::NamedBy(std::string_view base) const {
  if (!form_.Matches(base)) return std::nullopt;
  const std::optional<std::size_t> name_part =
      DosNamePrefix(base, form_.name_part());
  if (!name_part) return std::nullopt;
  const std::string_view date_part = base.substr(*name_part);
  // The two digits of the year come before a weekly base's "w".
  const std::size_t year_at =
      date_part.size() - (period_ == Period::kWeekly ? 3 : 2);
  const int yy = Number(date_part.substr(year_at, 2));
  if (yy < 0) return std::nullopt;
  // The latest year ending in those digits, then the century before it.
  const int latest = LatestYearEndingIn(yy, today_.year);
  for (int year : {latest, latest - 100}) {
    if (today_.year - year > kTwoDigitYearsBack) break;  // after today: kept
    if (std::optional<DateTime> end = InYear(date_part, year)) return end;
  }
  return std::nullopt;
}

}  // namespace kepstamp
