// Which files a run with /K:n removes: the set's copies of the period ends
// older than the n newest that have copies, and nothing else. Pure rules
// over what the run found; the run and the preview both decide by them.
#ifndef KEPSTAMP_COPYSET_OLD_COPIES_H_
#define KEPSTAMP_COPYSET_OLD_COPIES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/named_period_ends.h"
#include "core/date_time.h"
#include "core/file_look.h"

namespace kepstamp {

// The period end whose copy the whole name is: a base that names one
// (ends.NamedBy), "." and an extension that a member's copy can have
// (three digits first, or USE or LOG); none for any other name, and for a
// member of the set (SALE0195.001 of a set SALE0195).
std::optional<DateTime> CopyNamePeriodEnd(std::string_view name,
                                          std::string_view search_name,
                                          const NamedPeriodEnds& ends);

// A file named as a copy of the set, with what a look at it saw.
struct NamedCopy {
  std::string name;
  DateTime period_end;
  FileLook look;
  // The first second after the period end's own day, in local time
  // (seconds since the epoch).
  std::int64_t day_ended = 0;
};

// Whether the file is a copy of its period end: a regular file or a link
// (which is removed itself, never what it names), not hidden or system,
// last modified before its period end's day ended. A file of the name that
// holds newer data (made by a person, or by a clock that read 1980) is not.
bool IsPeriodEndCopy(const NamedCopy& file);

// Of the files named as copies, the copies (IsPeriodEndCopy) of the period
// ends older than the kept newest period ends that have copies, oldest
// first and then by name; none when kept is 0.
std::vector<NamedCopy> OldCopies(const std::vector<NamedCopy>& files, int kept);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_OLD_COPIES_H_
