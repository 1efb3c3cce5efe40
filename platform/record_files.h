// The record files of a copying run, the activity log and the run marker, as
// the system opens them: a handle that offers only the primitives that the
// records' own sequence (records/) is made of, the same on every system.
#ifndef KEPSTAMP_PLATFORM_RECORD_FILES_H_
#define KEPSTAMP_PLATFORM_RECORD_FILES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/system_result.h"

namespace kepstamp {

// How a record file is opened.
enum class RecordUse {
  // For reading and writing, created when absent. An append-only log,
  // which refuses to be opened for writing in place, is opened for
  // appending: its handle Appends().
  kLog,
  kMarker,   // for writing only, created when absent
  kHistory,  // for reading only: an existing file only
};

enum class LockKind { kExclusive, kShared };

// Bytes of a file, from an offset on; a length of kEveryByteOn takes every
// byte from there, those the file will have too.
struct ByteRange {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};
inline constexpr std::uint64_t kEveryByteOn = UINT64_MAX;

// An open record file. Dropped without Close, it is closed all the same:
// one given up on a path that has already answered.
class RecordFile {
 public:
  virtual ~RecordFile() = default;

  // Locks the range, waiting for another holder as held_file_wait.h says; a
  // lock still held after the wait is a Permission denied. On success,
  // *locked says whether the range is locked now: a file system without
  // locks answers false, and the caller goes on unlocked. Close lets the
  // lock go.
  virtual SystemResult Lock(LockKind kind, ByteRange range, bool* locked) = 0;
  virtual SystemResult Size(std::uint64_t* size) = 0;
  // Reads exactly length bytes at the offset into *data; a file that ends
  // before them fails.
  virtual SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                              std::string* data) = 0;
  // Writes the bytes at the offset in one write, so that a reader never
  // sees half of them; appending, at the file's end, whatever the offset. A
  // write that takes only part of them fails, and what it took stays.
  virtual SystemResult WriteAt(std::uint64_t offset, std::string_view data) = 0;
  // Cuts the file to the length.
  virtual SystemResult Truncate(std::uint64_t length) = 0;
  // Makes what was written durable.
  virtual SystemResult Flush() = 0;
  // Closes the file; fails for a late write error.
  virtual SystemResult Close() = 0;
  // Whether every write goes to the file's end.
  virtual bool Appends() const = 0;
};

class RecordFiles {
 public:
  virtual ~RecordFiles() = default;

  // Opens the record file of that name in the current directory for the
  // use, into *file. Follows no link and opens only a regular file, never a
  // FIFO or a device put under the name (a Path/File access error); for a
  // use that writes, refuses a file with another hard link the same way,
  // since another user may have linked it to a file elsewhere.
  virtual SystemResult OpenRecordFile(const std::string& name, RecordUse use,
                                      std::unique_ptr<RecordFile>* file) = 0;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_RECORD_FILES_H_
