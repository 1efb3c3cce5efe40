// The one run state: created at the start of a run, dropped at its end.
// Each fact is found once and kept here for every step that needs it.
#ifndef KEPSTAMP_APP_RUN_STATE_H_
#define KEPSTAMP_APP_RUN_STATE_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/directory_path.h"
#include "app/failing_points.h"
#include "app/member_stamps.h"
#include "app/pruning.h"
#include "calendar/target_base.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "core/date_time.h"
#include "core/directory_entry.h"
#include "records/activity_log.h"
#include "records/log_history.h"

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
  // As the listing found them, and then as the run's lines and marker made
  // them: no further listing is needed to find them.
  RecordNames record_names;
  // The copying day's plan, made once, for its copies and for what the
  // preview shows (with no copying day there, the plan of no period); a run
  // that copies nothing today plans nothing.
  CopyPlan copy_plan;
  // With /C or /P, the set's history as the log tells it, and the failure
  // to read a log that is there: the catch-up then makes nothing, today's
  // run goes on, and the run fails with it.
  SetHistory history;
  Failure history_failure;
  // With /C, the period ends the catch-up makes copies for, oldest first.
  // Each is planned when its copies are made or shown, one at a time: a
  // year of period ends over many members never lies in memory at once.
  std::vector<CatchUpPeriod> catch_up_periods;
  // With /P /K:n, the copies the catch-up's periods make or make again
  // (member, target), which the copying day keeps or removes with the
  // others; and the old
  // copies that day would remove, none when it would make no copy.
  std::vector<std::pair<std::string, std::string>> catch_up_copies;
  std::optional<Pruning> pruning;
  // The last period end a catch-up would consider missed, when the set has
  // a line that records a period end: /P warns that it has no line.
  std::optional<DateTime> last_missed;
  MemberStamps member_stamps;
  // The lines this run has added to the log: the marker follows the last.
  int lines_written = 0;
  bool tidied = false;  // what interrupted runs left is tidied once a run
  // With /P, the lines that name the problems its check found, and those of
  // its warnings.
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
  DirectoryPath directory_path;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_STATE_H_
