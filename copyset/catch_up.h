// The exact catch-up of a period end: the copies that a run on that day
// would have made, for the members whose content is still what it was
// then, never over a file that is not the set's own.
#ifndef KEPSTAMP_COPYSET_CATCH_UP_H_
#define KEPSTAMP_COPYSET_CATCH_UP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/missed_period_ends.h"
#include "copyset/copy_plan.h"
#include "core/date_time.h"
#include "core/file_stamp.h"

namespace kepstamp {

enum class CatchUpDecision {
  kMake,  // no file of the copy's name yet, and the member is unchanged
  // The set's own copy is there, made before the member last changed that
  // day: it is made again, replacing it.
  kMakeAgain,
  // A copy of that name is there with the member's size and modification
  // time: it was made from the member as it is.
  kMadeAlready,
  kTargetExists,  // another file of that name is there: never overwritten
  // In the completion of an early copy: not modified since the line that
  // recorded that copy, whether or not its copy is there (a person may have
  // removed it).
  kUnchangedSinceCopy,
  kChangedAfter,  // modified after the period closed: its content is not
                  // the period-end content any more
  kRefused,       // the period's plan refuses it, as a normal run would: a
                  // failed copy
};

struct CatchUpCopy {
  std::string source;
  std::string target;
  CatchUpDecision decision = CatchUpDecision::kMake;
  // With kRefused, the plan's reason (a twin, a target that is another
  // member).
  MemberDecision refusal = MemberDecision::kCopy;
  // The member's place in the period's plan, which is its place in every
  // plan of the run: each lists the set's members in the listing's order.
  std::size_t member = 0;
};

// A period end that is caught up: one the set missed, or its last copy to
// be completed, as its log tells.
struct CatchUpPeriod {
  DateTime period_end;      // a date before today that closed the period
  std::string target_base;  // the name that date's copies have
  CatchUpKind kind = CatchUpKind::kMissed;
  std::int64_t closed_at = 0;  // the end of that day, local time
  // The first second of the minute of the line that recorded the copies
  // there, and that line's date and time: with a completion, and with a
  // period whose copies may replace the set's own.
  std::optional<std::int64_t> recorded_line;
  DateTime recorded_time;
  // A regular file there not modified after that minute is the set's own
  // copy, and it is made again from a member modified from that minute on.
  bool replaces_own_copies = false;
};

struct CatchUpPlan {
  CatchUpPeriod period;
  std::vector<CatchUpCopy> copies;  // one per qualifying member, in order
};

// What the catch-up of a period does with a member that its plan copies
// (the completion of an early copy makes only the copies of members
// modified from its line's minute on, those created then among them):
// the member's stamp (none when it cannot be read: it is not known to be
// unchanged), whether a file of its copy's name is there, and that file's
// stamp (none when it is no regular file, or cannot be read).
CatchUpDecision DecideCatchUp(const std::optional<FileStamp>& member,
                              bool target_exists,
                              const std::optional<FileStamp>& target,
                              const CatchUpPeriod& period);

// The catch-up of a period, one copy per qualifying member of period_plan:
// the plan of the run's listing under the period's target base
// (PlanCopies), so that its refusals hold for the caught-up period too. The
// catch-up's own decisions come on top for the members that plan copies;
// members and targets hold, for each entry of the plan, the stamps
// DecideCatchUp takes (those it does not need may be none).
CatchUpPlan PlanCatchUp(const CatchUpPeriod& period,
                        const CopyPlan& period_plan,
                        const std::vector<std::optional<FileStamp>>& members,
                        const std::vector<std::optional<FileStamp>>& targets);

// Whether a missed period's copies are all there with nothing to make:
// every member unchanged since its end already has its copy made from it,
// and there is one such member. Its line is then written without copying:
// a period end is recorded once its copies exist, whoever made them.
bool CopiesAllThere(const CatchUpPlan& plan);

// Whether the period's line is written with no copy made: a missed period
// end whose copies are all there. A completion's line is written only
// for what it makes.
bool RecordedWithoutCopies(const CatchUpPlan& plan);

}  // namespace kepstamp

#endif  // KEPSTAMP_COPYSET_CATCH_UP_H_
