// What a name of the directory is, as a look that follows no link sees it:
// a plain value that the rules of old copies read, and that the removal of
// one holds the file to, so that only the file looked at is removed.
#ifndef KEPSTAMP_CORE_FILE_LOOK_H_
#define KEPSTAMP_CORE_FILE_LOOK_H_

#include <cstdint>

namespace kepstamp {

enum class LookedKind {
  kAbsent,
  kRegular,  // a regular file itself
  kLink,     // a symbolic link, or on Windows a junction or mount point
  kOther,    // a directory, FIFO, socket or device
};

struct FileLook {
  LookedKind kind = LookedKind::kAbsent;
  // The entry's own last modification time (a link's, not its target's),
  // in seconds since the epoch.
  std::int64_t modified = 0;
  // Windows hides it from the DOS search: hidden or system.
  bool hidden_or_system = false;
  // Which file it is (device and inode; volume serial and file index), so
  // that a removal can tell that the name still holds it.
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};

// Whether two looks saw one file as it was: the same file, of the same
// kind, modified at the same time.
inline bool SameFileLooked(const FileLook& a, const FileLook& b) {
  return a.kind == b.kind && a.modified == b.modified && a.volume == b.volume &&
         a.index == b.index && a.hidden_or_system == b.hidden_or_system;
}

}  // namespace kepstamp

#endif  // KEPSTAMP_CORE_FILE_LOOK_H_
