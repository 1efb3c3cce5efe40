// The temporary files that copies are made in, and how a run tells its own
// from those a crashed run left behind.
//
// A run holds an exclusive lock on its temporary file from before the first
// byte is written until the file has its final name. A file of the
// temporary form, owned by the running user and not locked, therefore
// belongs to no living run: either a crashed run left it, or a run has just
// created it and not locked it yet. That second run sees, once it holds its
// lock, that its file is gone, and makes another.
#ifndef KEPSTAMP_PLATFORM_POSIX_TEMPORARY_FILES_H_
#define KEPSTAMP_PLATFORM_POSIX_TEMPORARY_FILES_H_

#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/temporary_name.h"

namespace kepstamp {

// Creates a new, empty temporary file in the current directory into *file,
// locked, and still under the name it was created with; puts that name in
// *name. Answers 0 or an errno.
int CreateTemporaryFile(UniqueFd* file, std::string* name);

// Removes the temporary files of the current directory that are certainly
// this program's and that no living run holds. Follows no link. Answers 0,
// or the errno of a directory that could not be opened or read to its end;
// a file that cannot be removed now is simply left for a later run.
int RemoveAbandonedTemporaryFiles();

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_TEMPORARY_FILES_H_
