// The machine as the program sees it: one interface per concern, each as
// small as its users need.
//
// Everything outside platform/ sees the machine only through these, so the
// rules can be tested with a fake and another system can sit beside the
// POSIX implementation. Every call that can fail answers a SystemResult
// (the failure number, already mapped from the system's own code, and the
// system's words) and hands its values back through out-parameters, which
// are set only on success unless the call says otherwise. The calls that
// cannot fail answer plain values.
#ifndef KEPSTAMP_PLATFORM_SYSTEM_H_
#define KEPSTAMP_PLATFORM_SYSTEM_H_

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/copier.h"
#include "platform/directory.h"
#include "platform/process.h"
#include "platform/record_files.h"

namespace kepstamp {

// The interfaces one run is handed, each used by the steps that need it.
struct System {
  Process& process;
  Console& console;
  Clock& clock;
  Directory& directory;
  Copier& copier;
  RecordFiles& records;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_SYSTEM_H_
