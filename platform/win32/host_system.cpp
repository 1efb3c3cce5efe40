// The Windows build's system. The command line is read raw from Windows,
// as the DOS command tail was, so main's arguments are not used.
#include "platform/host_system.h"

#include "core/dos_name.h"
#include "platform/win32/upper_case.h"

namespace kepstamp {

std::unique_ptr<HostSystem> HostSystem::Start(int argc, char** argv) {
  // Names compare as NTFS compares them, before any is compared.
  UseSystemUpperCase(&win32::FileSystemUpperCase);
  return std::make_unique<HostSystem>(argc, argv, false);
}

}  // namespace kepstamp
