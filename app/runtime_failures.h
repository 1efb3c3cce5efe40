// Routes the C++ runtime's own error paths to the failure report.
#ifndef KEPSTAMP_APP_RUNTIME_FAILURES_H_
#define KEPSTAMP_APP_RUNTIME_FAILURES_H_

#include "platform/console.h"

namespace kepstamp {

// From now on, memory exhaustion and the runtime's other error paths end
// the run through the failure report on this console; with none, they abort.
void RouteRuntimeFailuresTo(Console* console);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_RUNTIME_FAILURES_H_
