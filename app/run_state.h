// The one run state: created at the start of a run, dropped at its end.
#ifndef KEPSTAMP_APP_RUN_STATE_H_
#define KEPSTAMP_APP_RUN_STATE_H_

#include <string>

#include "calendar/date_time.h"
#include "copyset/copy_plan.h"
#include "copyset/special_extensions.h"

namespace kepstamp {

struct RunState {
  SpecialExtensions special_extensions;
  std::string search_name;
  std::string period_code;  // "D", "W", "M" or empty
  bool stop = false;
  DateTime today;  // one reading for the name and the decision
  std::string target_base;
  CopyPlan copy_plan;
  bool copy_due = false;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_STATE_H_
