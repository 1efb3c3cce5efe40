// The data of a copy: the member's data extents copied to the same offsets
// of the copy, in the kernel where it can, so that holes stay holes and the
// copy has exactly the member's size when it was opened.
#ifndef KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_
#define KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_

#include <sys/types.h>

namespace kepstamp {

// Copies the file open as in, as it was when it was opened (size bytes),
// to out: its data extents up to that size, whatever is appended meanwhile,
// with the holes left as holes, and the copy cut to that size (a trailing
// hole included). When the data ends before that size (the file shrank
// meanwhile), *ended_early is set and the copy is not to be used. Answers 0
// or an errno.
int CopyData(int in, int out, off_t size, bool* ended_early);

}  // namespace kepstamp

#endif  // KEPSTAMP_PLATFORM_POSIX_COPY_DATA_H_
