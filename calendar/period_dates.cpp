// Real dates around today, and the period ends before and after it.
//
// The search goes day by day and asks the period-end decision itself, so a
// period end is exactly a day on which a copying run happens: in a year such
// as 1900, where the program's February has 29 days and the real one 28, no
// February end ever comes, and the one before 1 March is 31 January.
#include "calendar/period_dates.h"

#include "calendar/calendar_rules.h"
#include "calendar/period_end.h"

namespace kepstamp {
namespace {

// Longer than any period: two months.
constexpr int kSearchDays = 62;

// Days since 1 March of year 0, and back (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long year_of_era = year - era * 400;
  const long day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era;
}

void CivilFromDays(long days, DateTime* date) {
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long day_of_era = days - era * 146097;
  const long year_of_era = (day_of_era - day_of_era / 1460 +
                            day_of_era / 36524 - day_of_era / 146096) /
                           365;
  const long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long month_index = (5 * day_of_year + 2) / 153;
  date->day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date->month =
      static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date->year =
      static_cast<int>(year_of_era + era * 400 + (date->month <= 2 ? 1 : 0));
}

std::optional<DateTime> FirstPeriodEnd(Period period, const DateTime& from,
                                       int step) {
  DateTime date = from;
  for (int i = 0; i < kSearchDays; ++i) {
    if (DecidePeriodEnd(period, date)) return date;
    date = AddDays(date, step);
  }
  return std::nullopt;
}

}  // namespace

DateTime AddDays(const DateTime& date, int days) {
  DateTime result = date;
  CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days, &result);
  result.weekday = DayOfWeek(result.year, result.month, result.day);
  return result;
}

std::int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
  auto seconds = [](const DateTime& when) {
    return static_cast<std::int64_t>(
               DaysFromCivil(when.year, when.month, when.day)) *
               86400 +
           when.hour * 3600 + when.minute * 60 + when.second;
  };
  return seconds(to) - seconds(from);
}

std::optional<DateTime> PreviousPeriodEnd(Period period,
                                          const DateTime& today) {
  return FirstPeriodEnd(period, AddDays(today, -1), -1);
}

std::optional<DateTime> NextPeriodEnd(Period period, const DateTime& today) {
  return FirstPeriodEnd(period, today, 1);
}

}  // namespace kepstamp
