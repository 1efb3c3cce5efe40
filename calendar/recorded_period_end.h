// Which period end a line of the log records: the line names the copies it
// made by their base, and a base is the name of the period end whose copies
// take it.
#ifndef KEPSTAMP_CALENDAR_RECORDED_PERIOD_END_H_
#define KEPSTAMP_CALENDAR_RECORDED_PERIOD_END_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/period.h"
#include "core/date_time.h"

namespace kepstamp {

// The period ends of a set that a line of its log can record, found once
// for all its lines: a line dated at most kCatchUpDays back records a
// period end at most kCatchUpDays before its own date (a run makes
// today's copies, or a catch-up's of that last year), so those of the last
// two such spans, up to today.
class RecordablePeriodEnds {
 public:
  RecordablePeriodEnds() = default;  // of no period: no line records one
  RecordablePeriodEnds(const std::string& search_name, Period period,
                       const DateTime& today);

  // The latest period end, not after the line's date and at most
  // kCatchUpDays before it, whose copies take that base (case-blind); none
  // when no period end of that span has it.
  std::optional<DateTime> RecordedBy(std::string_view target_base,
                                     const DateTime& line_date) const;

 private:
  // The period ends by the DOS name of their base, each name's oldest first.
  std::vector<std::pair<std::string, DateTime>> ends_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CALENDAR_RECORDED_PERIOD_END_H_
