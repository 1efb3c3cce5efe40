// The one run state: created at the start of a run, dropped at its end.
#ifndef KEPSTAMP_APP_RUN_STATE_H_
#define KEPSTAMP_APP_RUN_STATE_H_

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "core/date_time.h"
#include "core/directory_entry.h"

namespace kepstamp {

// The copying run a preview speaks of: today's, or the next one.
struct CopyingDay {
  DateTime date;  // at today's time of day
  std::string target_base;
};

struct RunState {
  ParsedCommandLine command;
  DateTime today;  // one reading for the name and the decision
  std::string target_base;
  // With /C, the date of the set's last copying run as the log tells it;
  // none when it tells none.
  std::optional<DateTime> last_run;
  // With /C, the missed period ends that are caught up, oldest first, known
  // before the listing.
  std::vector<CatchUpPeriod> catch_up_periods;
  // With /P, the copying day it speaks of; none when no day closes the
  // period.
  std::optional<CopyingDay> copying_day;
  // The one listing of the run: the set's members and the files that
  // already have one of the run's target names.
  std::vector<DirectoryEntry> listing;
  CopyPlan copy_plan;
  bool copy_due = false;
  std::vector<CatchUpPlan> catch_up_plans;  // one per period, in its order
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_STATE_H_
