// Makes the planned copies, in plan order.
#ifndef KEPSTAMP_RECORDS_RUN_COPIES_H_
#define KEPSTAMP_RECORDS_RUN_COPIES_H_

#include "copyset/copy_plan.h"
#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

// Every copy is tried, even after one has failed; each failure is named on
// the console. Answers the failure of the first copy that failed, or of
// making the new names durable.
Failure RunCopies(System& system, const CopyPlan& plan);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_RUN_COPIES_H_
