// Whether two sets' copies can take one name.
//
// A base is a name part and a date part, and a date part is digits (and a
// final "w" for a week), so two bases are one only when one name part is
// the other followed by digits that the longer date part starts with:
// "AB" + "120195" is "AB12" + "0195". Which digits can stand there follows
// from the date parts' forms: mmddyy (daily), mmyy (monthly), the week
// number without leading zeros, yy and "w" (weekly).
#include "calendar/shared_copy_names.h"

#include <string_view>

#include "calendar/target_base.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

// Every base of this form ends in "w", every other in a digit.
bool Weekly(Period period) { return period == Period::kWeekly; }

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether a date part of the shorter name's period, which starts with the
// digits, goes on as a date part of the longer name's period: the digits
// that the longer name part has beyond the shorter one.
bool DigitsCanLead(std::string_view digits, Period shorter, Period longer) {
  // A daily "mmddyy" that is the month and then a monthly "mmyy" (the day
  // is then 1 to 12, a day of every month).
  if (shorter == Period::kDaily && longer == Period::kMonthly)
    return digits.size() == 2 && digits >= "01" && digits <= "12";
  // A two-digit week that is the digit and then a one-digit week: 10 to
  // 52.
  if (Weekly(shorter) && Weekly(longer))
    return digits.size() == 1 && digits >= "1" && digits <= "5";
  return false;
}

}  // namespace

bool CopyNamesCanMeet(const std::string& first_name, Period first_period,
                      const std::string& second_name, Period second_period) {
  if (first_period == Period::kNone || second_period == Period::kNone)
    return false;
  if (Weekly(first_period) != Weekly(second_period)) return false;
  std::string first =
      DosNameKey(TargetBaseForm(first_name, first_period).name_part());
  std::string second =
      DosNameKey(TargetBaseForm(second_name, second_period).name_part());
  Period first_of = first_period;
  Period second_of = second_period;
  if (first.size() > second.size()) {
    std::swap(first, second);
    std::swap(first_of, second_of);
  }
  if (second.compare(0, first.size(), first) != 0) return false;
  const std::string_view beyond = std::string_view(second).substr(first.size());
  // One name part for both: one period's date parts are the other's.
  if (beyond.empty()) return first_of == second_of;
  return AllDigits(beyond) && DigitsCanLead(beyond, first_of, second_of);
}

}  // namespace kepstamp
