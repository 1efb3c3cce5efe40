// The one run state: created at the start of a run, dropped at its end.
// Each fact is found once and kept here for every step that needs it.
#ifndef KEPSTAMP_APP_RUN_STATE_H_
#define KEPSTAMP_APP_RUN_STATE_H_

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/directory_path.h"
#include "calendar/target_base.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "core/date_time.h"
#include "core/directory_entry.h"
#include "records/activity_log.h"

namespace kepstamp {

// A day that closes the period, and the target base of its copies.
struct CopyingDay {
  DateTime date;  // at today's time of day
  std::string target_base;
};

struct RunState {
  ParsedCommandLine command;
  DateTime today;         // one reading for the name and the decision
  bool copy_due = false;  // today closes the period
  // The copying run that this run makes (today's, on a day that closes the
  // period) or, with /P, speaks of (today's, or the next one); none when
  // there is none.
  std::optional<CopyingDay> copying_day;
  // The form of every name a copy of the set for the period can have, on
  // any day: the listing keeps those names, the log's history reads them.
  TargetBaseForm copy_names;
  // The one listing of the run: the set's members, the files that already
  // have the name of one of its copies, and the record files.
  std::vector<DirectoryEntry> listing;
  RecordNames record_names;  // as the listing found them
  // The copying day's plan, made once, for its copies and for what the
  // preview shows (with no copying day there, the plan of no period); a run
  // that copies nothing today plans nothing.
  CopyPlan copy_plan;
  // With /C, the date of the set's last copying run as the log tells it;
  // none when it tells none.
  std::optional<DateTime> last_run;
  // With /C, the missed period ends, oldest first.
  std::vector<CatchUpPeriod> catch_up_periods;
  // With /C, one plan for each of them, when the run copies: a preview
  // plans each only as it shows it.
  std::vector<CatchUpPlan> catch_up_plans;
  // With /P, the lines that name the problems its check found, and those of
  // its warnings.
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
  DirectoryPath directory_path;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_STATE_H_
