// The one run state: created at the start of a run, dropped at its end.
#ifndef KEPSTAMP_APP_RUN_STATE_H_
#define KEPSTAMP_APP_RUN_STATE_H_

#include <optional>
#include <string>
#include <vector>

#include "calendar/date_time.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"
#include "copyset/special_extensions.h"

namespace kepstamp {

struct RunState {
  SpecialExtensions special_extensions;
  std::string search_name;
  std::string period_code;  // "D", "W", "M" or empty
  bool stop = false;
  bool preview = false;   // /P
  bool catch_up = false;  // /C
  DateTime today;         // one reading for the name and the decision
  std::string target_base;
  CopyPlan copy_plan;
  std::vector<DirectoryEntry> members;  // the whole file set, for /P
  bool copy_due = false;
  std::optional<CatchUpPlan> catch_up_plan;
  Failure catch_up_failure;  // reported after the normal run
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_STATE_H_
