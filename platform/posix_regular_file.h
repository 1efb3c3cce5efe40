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

namespace kepstamp {

struct RegularFileOpen {
  int fd = -1;               // the open descriptor: the caller closes it
  int error = 0;             // the errno of the call that failed, or 0
  bool not_regular = false;  // a link, directory, FIFO, socket or device
  struct stat status {};     // of the open descriptor, once fd is open
};

// Opens name with the access mode given (O_RDONLY, O_WRONLY or O_RDWR, with
// O_APPEND or O_TRUNC if wanted). With O_CREAT, a file that is absent is
// created, with create_mode less the umask. Exactly one of fd >= 0,
// error != 0 and not_regular holds afterwards.
RegularFileOpen OpenRegularFile(const char* name, int access,
                                mode_t create_mode = 0666);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_REGULAR_FILE_H_
