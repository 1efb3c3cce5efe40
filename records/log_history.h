// What the activity log tells of a set's past: the period ends its lines
// record, the set's last copy among them, and whether another set's copies
// take names of the same form.
#ifndef KEPSTAMP_RECORDS_LOG_HISTORY_H_
#define KEPSTAMP_RECORDS_LOG_HISTORY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/missed_period_ends.h"
#include "calendar/period.h"
#include "calendar/recorded_period_end.h"
#include "calendar/target_base.h"
#include "core/date_time.h"
#include "platform/record_files.h"
#include "records/activity_log.h"

namespace kepstamp {

// How much of a log's end is read for its history: years of daily lines.
inline constexpr std::size_t kLogHistoryWindow = std::size_t{1} << 20;

// Why the set's newest line records no period end.
enum class UnrecordedLine {
  kNone,        // it records one, or the set has no line
  kAfterToday,  // dated after today: written while the clock was ahead
  kLongAgo,     // dated more than kCatchUpDays back (a clock that read 1980)
};

struct SetHistory {
  // The latest period end that a line of the set records; none when no
  // line does.
  std::optional<LastCopy> last_copy;
  UnrecordedLine newest_unrecorded = UnrecordedLine::kNone;
  std::string newest_date;  // with either: its "mm/dd/yy", as written
  // A line of another set names copies of this set's form: the two sets'
  // copies can take the same names.
  bool names_shared = false;
};

// The set's history in the last bytes of a log. A line of the set is
// "NAME was Copied to BASE on mm/dd/yy at h:mm AM" whose NAME is the search
// name and whose BASE has the form of the set's copy names for the period
// (copies), both ignoring case; a line that is not valid UTF-8 is read as
// it is first, then in code page 437, as DOS wrote it. Its two-digit year is
// the latest such year not after today, unless that is more than 50 years
// back: such a line is dated after today. Each line records the period end
// whose copies take its BASE (ends.RecordedBy), except one dated after
// today or more than kCatchUpDays back, which records nothing. A UTF-8
// byte-order mark before the log's first line is skipped; the first line of
// a tail that does not start the log may be cut and is not read; the text
// ends where the log's next line would be written (LogLineOffset), so what
// follows an end-of-file mark near the end is not read; CR LF, LF and the
// marks left before a line are taken as they come.
SetHistory HistoryInLog(std::string_view tail, bool tail_starts_the_log,
                        const std::string& search_name,
                        const TargetBaseForm& copies,
                        const RecordablePeriodEnds& ends,
                        const DateTime& today);

// The set's history as the log of these names tells it: HistoryInLog over
// the log's last kLogHistoryWindow bytes, read through a handle that only
// reads, under a shared lock of the range a writer locks (kLogLockRange),
// so that a line another run is writing is never read half written. No log
// (or one removed since the listing) is an empty history; a log that is there
// and cannot be opened, locked within the held-file wait, or read is the
// failure: never an empty history, which would silently drop the period ends it
// records.
SystemResult ReadSetHistory(const RecordNames& names, RecordFiles& records,
                            const std::string& search_name, Period period,
                            const TargetBaseForm& copies, const DateTime& today,
                            SetHistory* history);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_LOG_HISTORY_H_
