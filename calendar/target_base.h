// The date-coded base name that every copy of one run receives.
#ifndef KEPSTAMP_CALENDAR_TARGET_BASE_H_
#define KEPSTAMP_CALENDAR_TARGET_BASE_H_

#include <string>
#include <string_view>

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// Monthly: the first four characters of the name, trimmed, and "mmyy".
// Weekly: the first three, trimmed, the week number, "yy" and a
// lower-case "w". Daily: the first and last characters and "mmddyy".
// No period: empty.
std::string BuildTargetBase(const std::string& search_name, Period period,
                            const DateTime& today);

// The form of the bases BuildTargetBase gives one name and period on any
// day: its name part (ignoring case), then "mmyy", the week number,
// "yy" and "w", or "mmddyy". Made once, and asked for each name of a
// listing or line of a log; a log line tells so which period of a set it
// records, for a set copied daily and monthly both.
class TargetBaseForm {
 public:
  TargetBaseForm() = default;  // of no period: no base has it
  TargetBaseForm(const std::string& search_name, Period period);
  bool Matches(std::string_view base) const;

 private:
  Period period_ = Period::kNone;
  std::string name_part_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_TARGET_BASE_H_
