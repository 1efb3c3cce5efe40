// The current directory: what it holds, and making its entries durable.
#ifndef KEPSTAMP_PLATFORM_DIRECTORY_H_
#define KEPSTAMP_PLATFORM_DIRECTORY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory_entry.h"
#include "core/system_result.h"

namespace kepstamp {

class Directory {
 public:
  virtual ~Directory() = default;

  // Lists the current directory into *entries, in the order the directory
  // gives; only names the filter wants are kept and classified, so unrelated
  // entries cost nothing beyond being read. A listing that fails part way
  // leaves *entries incomplete: it is not to be used.
  virtual SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) = 0;
  // When a regular file (never a link) was last modified, in seconds since
  // the epoch. Anything else under the name is a Path/File access error.
  virtual SystemResult ModificationTime(const std::string& name,
                                        std::int64_t* seconds) = 0;
  // Makes the directory's entries (new names, renames) durable.
  virtual SystemResult SyncDirectory() = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_DIRECTORY_H_
