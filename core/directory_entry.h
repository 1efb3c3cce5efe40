// One entry of a directory listing: a plain value the rules can read
// without the operating-system interface.
#ifndef KEPSTAMP_CORE_DIRECTORY_ENTRY_H_
#define KEPSTAMP_CORE_DIRECTORY_ENTRY_H_

#include <string>

namespace kepstamp {

struct DirectoryEntry {
  std::string name;           // as the directory returns it
  bool regular_file = false;  // a regular file itself, never a link
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_DIRECTORY_ENTRY_H_
