// The Windows build's system. The command line is read raw from Windows,
// as the DOS command tail was, so main's arguments are not used.
#include "platform/make_system.h"
#include "platform/win32_system.h"

namespace kepstamp {

std::unique_ptr<System> MakeSystem(int, char**) {
  return std::make_unique<Win32System>();
}

}  // namespace kepstamp
