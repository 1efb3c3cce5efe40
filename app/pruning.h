// What a run with /K:n removes: the facts the rules of old copies need,
// gathered from the system (the files named as the set's copies, a look at
// each, the end of each period end's day, the sets of the whole log), and
// the old copies those rules choose. The copying run removes them; the
// preview lists them. One gathering for both, so that what /P shows is what
// the run removes.
#ifndef KEPSTAMP_APP_PRUNING_H_
#define KEPSTAMP_APP_PRUNING_H_

#include <optional>
#include <string>
#include <vector>

#include "calendar/named_period_ends.h"
#include "calendar/period.h"
#include "copyset/copy_plan.h"
#include "copyset/old_copies.h"
#include "core/date_time.h"
#include "core/file_look.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/record_files.h"
#include "records/activity_log.h"

namespace kepstamp {

// The run whose old copies are sought: the set, its period, the copying
// day (today for a run) and the number of period ends kept.
struct PruningRun {
  std::string search_name;
  Period period = Period::kNone;
  DateTime day;
  int kept = 0;
};

// A name the directory holds after the copying day's copies, and the look
// at it when the run knows it already (a copy that day makes, which has its
// member's time); the others are looked at.
struct FileThere {
  std::string name;
  std::optional<FileLook> known;
};

struct Pruning {
  // Why nothing is removed at all, in a warning's words without its
  // prefix; empty when the rules chose.
  std::string none_removed;
  std::vector<NamedCopy> old_copies;
};

// The period end of which the name can be one of the set's copies, by the
// name alone (never a record file's); none for any other name. The run
// lists these names and looks at each.
std::optional<DateTime> NamedAsCopy(std::string_view name,
                                    const PruningRun& run,
                                    const NamedPeriodEnds& ends);

// The old copies among the files (each once, as the listing gives them):
// those named as the set's copies, less those named for a set of the log,
// looked at, and chosen by OldCopies; none at all, with the reason, when
// the log names another set whose copies can take the same names, cannot
// be read, or a file or a day cannot be looked at or placed.
// ends: the run's NamedPeriodEnds, made once for the listing and this.
Pruning FindOldCopies(const PruningRun& run, const NamedPeriodEnds& ends,
                      const std::vector<FileThere>& files,
                      const RecordNames& record_names, Directory& directory,
                      Clock& clock, RecordFiles& records);

// What the copying day's plan comes to for the removal of old copies: a
// refused copy fails the run; a plan without a copy, or whose each copy is
// its member itself (a set named as its own copies are), makes none; only
// a run that makes one removes old copies.
enum class PlannedCopies { kRefused, kNone, kSome };
PlannedCopies CopiesOfThePlan(const CopyPlan& plan);

// The warning of a copy that could not be removed, without its prefix.
std::string NotRemoved(const std::string& name, const std::string& reason);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_PRUNING_H_
