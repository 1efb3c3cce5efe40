// The system the program runs on, chosen by the build: the one place that
// names an implementation of System.
#ifndef KEPSTAMP_PLATFORM_MAKE_SYSTEM_H_
#define KEPSTAMP_PLATFORM_MAKE_SYSTEM_H_

#include <memory>

#include "platform/system.h"

namespace kepstamp {

// The system of this process, given main's arguments; none when the run
// must not start at all.
std::unique_ptr<System> MakeSystem(int argc, char** argv);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_MAKE_SYSTEM_H_
