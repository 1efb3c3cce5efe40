// The flags by which a file refuses to be replaced or removed whoever asks,
// root included: immutable and append-only, as `chattr +i` and `chattr +a`
// set them to protect old copies and audit trails.
#ifndef KEPSTAMP_PLATFORM_POSIX_FILE_FLAGS_H_
#define KEPSTAMP_PLATFORM_POSIX_FILE_FLAGS_H_

namespace kepstamp {

enum class KeepingFlag { kNone, kImmutable, kAppendOnly };

// The keeping flag of the name in the current directory, never following a
// link: from the file's attributes as statx reports them, or, where the
// file system reports none, from the flags its inode keeps (read through a
// descriptor opened without following a link and without waiting for
// anything). kNone also when neither can tell.
KeepingFlag KeepingFlagOf(const char* name);

// The same, read from the inode's flags alone; kNone when they cannot be
// read.
KeepingFlag KeepingFlagFromInodeFlags(const char* name);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_FILE_FLAGS_H_
