// How a two-digit year is read against today, in a log line's date (the
// catch-up's history) and in a copy's name (/K:n's old copies) alike: the
// latest such year not after today, unless that lies more than half a
// century back, which a clock that ran ahead, or was set back, wrote: then
// the year is after today.
#ifndef KEPSTAMP_CALENDAR_TWO_DIGIT_YEAR_H_
#define KEPSTAMP_CALENDAR_TWO_DIGIT_YEAR_H_

namespace kepstamp {

// How far back a two-digit year is read before it counts as after today.
inline constexpr int kTwoDigitYearsBack = 50;

// The latest year ending in those two digits (0 to 99) that is not after
// this year.
inline int LatestYearEndingIn(int two_digits, int this_year) {
  return this_year - ((this_year - two_digits) % 100 + 100) % 100;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_TWO_DIGIT_YEAR_H_
