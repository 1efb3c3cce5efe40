// Makes the catch-up copies and records them.
#ifndef KEPSTAMP_RECORDS_CATCH_UP_COPIES_H_
#define KEPSTAMP_RECORDS_CATCH_UP_COPIES_H_

#include <string>

#include "copyset/catch_up.h"
#include "platform/failure.h"
#include "platform/system.h"

namespace kepstamp {

// Makes each copy the plan says to make, never over a file that appeared
// meanwhile and never from a member changed meanwhile. When at least one was
// made and none failed, one log line records them under the period's name.
// Answers the failure of the first failed copy, or of the record files.
Failure MakeCatchUpCopies(System& system, const std::string& search_name,
                          const CatchUpPlan& plan);

}  // namespace kepstamp

#endif  // KEPSTAMP_RECORDS_CATCH_UP_COPIES_H_
