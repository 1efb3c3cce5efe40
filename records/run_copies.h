// Makes the planned copies, in plan order.
#ifndef KEPSTAMP_RECORDS_RUN_COPIES_H_
#define KEPSTAMP_RECORDS_RUN_COPIES_H_

#include <string>

#include "copyset/copy_plan.h"
#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

// Names a copy that could not be made, with the system's reason, on a line
// of its own.
void ReportFailedCopy(System& system, const PlannedCopy& copy,
                      const std::string& reason);

// Every copy is tried, even after one has failed; each failure is named on
// the console. Answers the failure of the first copy that failed, or of
// making the new names durable.
Failure RunCopies(System& system, const CopyPlan& plan);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_RUN_COPIES_H_
