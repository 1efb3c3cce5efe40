// The data of a copy: the member's data extents copied to the same offsets
// of the copy, in the kernel where it can, so that holes stay holes and the
// copy has exactly the member's size when it was opened.
#ifndef KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_
#define KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/copier.h"

namespace kepstamp {

// Copies the file open as in, as it was when it was opened (its status
// then: at_open), to out: exactly its size then, whatever is appended
// meanwhile; a file with holes has its data extents copied and the holes
// left as holes, a dense one is copied whole. When the data ends before
// that size (the file shrank meanwhile), *ended_early is set and the copy
// is not to be used. Answers 0 or an errno, and then in *failed which part
// failed: reading the member, writing the copy, or, for a copy in the
// kernel that does not tell, the copy as a whole.
int CopyData(int in, int out, const struct stat& at_open, bool* ended_early,
             CopyStep* failed);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_
