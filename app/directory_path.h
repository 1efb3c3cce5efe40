// The current directory's path, for the lines that name the directory: a
// warning, a preview's problem, the line that explains a failure.
#ifndef KEPSTAMP_APP_DIRECTORY_PATH_H_
#define KEPSTAMP_APP_DIRECTORY_PATH_H_

#include <optional>
#include <string>

#include "platform/directory.h"

namespace kepstamp {

// Read from the system when a line first needs it, and then kept: most
// runs name no directory, and none reads its path twice.
class DirectoryPath {
 public:
  // Empty when the path cannot be read: the line then names "the current
  // directory".
  const std::string& Get(Directory& directory);

 private:
  std::optional<std::string> path_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_DIRECTORY_PATH_H_
