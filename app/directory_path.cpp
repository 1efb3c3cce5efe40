// The current directory's path, read once.
#include "app/directory_path.h"

namespace kepstamp {

const std::string& DirectoryPath::Get(Directory& directory) {
  if (!path_) {
    std::string path;
    // A path that cannot be read fails nothing: the line names the
    // directory in words instead.
    if (!directory.CurrentPath(&path).ok()) path.clear();
    path_ = std::move(path);
  }
  return *path_;
}

}  // namespace kepstamp
