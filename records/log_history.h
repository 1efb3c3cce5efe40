// What the activity log tells of a set's past: the date of its last copying
// run, from the newest line for the set.
#ifndef KEPSTAMP_RECORDS_LOG_HISTORY_H_
#define KEPSTAMP_RECORDS_LOG_HISTORY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/target_base.h"
#include "core/date_time.h"
#include "platform/record_files.h"
#include "records/activity_log.h"

namespace kepstamp {

// How much of a log's end is read for its history: years of daily lines.
inline constexpr std::size_t kLogHistoryWindow = std::size_t{1} << 20;

// The date of the newest line for the set in the last bytes of a log:
// a line "NAME was Copied to BASE on mm/dd/yy at h:mm AM" whose NAME is the
// search name, ignoring case, and whose BASE has the form of the
// set's copy names for the period (copies); its two-digit year read as the
// latest such year not after today. The first line of a tail that does not
// start the log may be cut and is not read. CR LF, LF and a DOS end-of-file
// mark are all taken as they come. None when no line for the set is there.
std::optional<DateTime> LastRunInLog(std::string_view tail,
                                     bool tail_starts_the_log,
                                     const std::string& search_name,
                                     const TargetBaseForm& copies,
                                     const DateTime& today);

// The date of the set's last copying run, as the log of these names tells
// it: LastRunInLog over the log's last kLogHistoryWindow bytes, read through
// a handle that only reads, under a shared lock of the range a writer locks
// (kLogLockRange), so that a line another run is writing is never read half
// written. None when there is no log, no line for the set there, or the log
// cannot be read (nor locked within the held-file wait): the catch-up then
// reaches back to the last period end only, as it always did.
std::optional<DateTime> ReadLastRun(const RecordNames& names,
                                    RecordFiles& records,
                                    const std::string& search_name,
                                    const TargetBaseForm& copies,
                                    const DateTime& today);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_LOG_HISTORY_H_
