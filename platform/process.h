// What the program needs of its own process: the command text it was
// started with, and the signals that could end it halfway.
#ifndef KEPSTAMP_PLATFORM_PROCESS_H_
#define KEPSTAMP_PLATFORM_PROCESS_H_

#include <string>

#include "core/system_result.h"

namespace kepstamp {

class Process {
 public:
  virtual ~Process() = default;

  // The program's arguments joined with single blanks.
  virtual std::string CommandText() = 0;

  // Makes the interrupt and quit keys, a closed output and a file-size limit
  // unable to stop the process until it ends: the last two then come back as
  // errors of the calls that met them.
  virtual SystemResult IgnoreInterrupts() = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_PROCESS_H_
