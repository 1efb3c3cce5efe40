// One run of the program: the steps in their fixed order.
#ifndef KEPSTAMP_APP_RUN_SEQUENCE_H_
#define KEPSTAMP_APP_RUN_SEQUENCE_H_

#include "platform/system.h"

namespace kepstamp {

// Runs the program on the system to its end, the failure report included;
// answers the exit code: 0 when the run ended normally, 255 after a
// failure.
int RunKepstamp(const System& system);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_SEQUENCE_H_
