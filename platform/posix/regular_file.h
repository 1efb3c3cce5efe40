// Opens a regular file of the current directory, and nothing else that a
// name there may turn out to be.
//
// Other users may write the directory, so between the listing and the open a
// name can become a symbolic link to any file on the machine, a FIFO or a
// device. The open never follows such a link and never opens such a special
// file (opening one can block, or act on a device), yet it waits, like any
// plain open, for the holder of a lease (Samba's kernel oplocks, an NFS
// server's delegation) to let go, instead of failing because it may not
// block.
#ifndef KEPSTAMP_PLATFORM_POSIX_REGULAR_FILE_H_
#define KEPSTAMP_PLATFORM_POSIX_REGULAR_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/posix/unique_fd.h"

namespace kepstamp {

// What OpenRegularFile answers for a link, directory, FIFO, socket or device
// under the name: the program's own refusal, no errno.
inline constexpr int kNotRegularFile = -1;

// Opens name with the access mode given (O_RDONLY, O_WRONLY or O_RDWR, with
// O_APPEND or O_TRUNC if wanted) into *file, and puts the open file's
// status in *status. With O_CREAT, a file that is absent is created, with
// create_mode less the umask. Answers 0, kNotRegularFile, or the errno of
// the call that failed; *file is open only on 0.
int OpenRegularFile(const char* name, int access, UniqueFd* file,
                    struct stat* status, mode_t create_mode = 0666);

// The same for reading alone, with one open when it can: an open that
// cannot block (a FIFO put in the file's place opens at once), whose answer
// is then looked at on the descriptor. Only a file that a lease holds (the
// open that cannot block is refused at once where a plain one waits) and a
// name that cannot be opened that way at all (a socket) take the way of
// OpenRegularFile. A special file that opens is closed unread.
int OpenRegularFileToRead(const char* name, UniqueFd* file,
                          struct stat* status);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_REGULAR_FILE_H_
