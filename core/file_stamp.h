// What a regular file is now, as far as telling one content from another
// goes: its size and when it was last modified. A copy keeps its member's
// modification time, so a copy made from a member as it is now has the
// member's stamp.
#ifndef KEPSTAMP_CORE_FILE_STAMP_H_
#define KEPSTAMP_CORE_FILE_STAMP_H_

#include <cstdint>

namespace kepstamp {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;              // seconds since the epoch
  std::int64_t modified_nanoseconds = 0;  // within that second

  bool operator==(const FileStamp& other) const {
    return size == other.size && modified == other.modified &&
           modified_nanoseconds == other.modified_nanoseconds;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_FILE_STAMP_H_
