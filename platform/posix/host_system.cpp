// The POSIX build's system.
#include "platform/host_system.h"
#include "platform/posix/standard_streams.h"

namespace kepstamp {

std::unique_ptr<HostSystem> HostSystem::Start(int argc, char** argv) {
  // First of all, so that no file of the run can become standard input,
  // output or error.
  StandardStreams streams = FillClosedStandardStreams();
  // Without /dev/null that cannot be made sure of, and even a report could
  // land in a file: the run must not start.
  if (!streams.filled) return nullptr;
  return std::make_unique<HostSystem>(argc, argv, streams.output_closed);
}

}  // namespace kepstamp
