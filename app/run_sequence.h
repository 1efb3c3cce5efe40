// One run of the program: the steps in their fixed order.
#ifndef KEPSTAMP_APP_RUN_SEQUENCE_H_
#define KEPSTAMP_APP_RUN_SEQUENCE_H_

#include "platform/system.h"

namespace kepstamp {

[[noreturn]] void RunKepstamp(System& system);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUN_SEQUENCE_H_
