// The POSIX build's system.
#include "platform/make_system.h"
#include "platform/posix_system.h"

namespace kepstamp {

std::unique_ptr<System> MakeSystem(int argc, char** argv) {
  return std::make_unique<PosixSystem>(argc, argv);
}

}  // namespace kepstamp
