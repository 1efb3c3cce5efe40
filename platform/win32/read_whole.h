// A read of a record file's bytes on Windows, whole, waiting out a part that
// another program locked: Windows refuses to read the bytes another
// handle's exclusive lock covers (ERROR_LOCK_VIOLATION), as while another
// run writes its line or a backup agent locks the log. Wine does not
// refuse such a read, so the wait is shown with reads of a test's own.
#ifndef KEPSTAMP_PLATFORM_WIN32_READ_WHOLE_H_
#define KEPSTAMP_PLATFORM_WIN32_READ_WHOLE_H_

#include <cstddef>
#include <cstdint>

#include "platform/held_file_wait.h"
#include "platform/win32/bounded_wait.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// What a read answers for a part of the file that another program locked.
inline bool ReadHeld(DWORD error) { return error == ERROR_LOCK_VIOLATION; }

// Reads exactly length bytes at the offset into `into`, one part at a time:
// read_part(offset, into, want, &got) answers 0 or the error of one read
// (ReadFile at that offset). A part held locked is read again after a
// pause, within the wait. Answers 0, the error, or ERROR_READ_FAULT when
// the file ends before the length.
template <typename ReadPart>
DWORD ReadWhole(std::uint64_t offset, std::size_t length, char* into,
                ReadPart&& read_part,
                const HeldFileWait& wait = kHeldFileWait) {
  while (length > 0) {
    const DWORD want =
        length > 0x10000000u ? 0x10000000u : static_cast<DWORD>(length);
    DWORD got = 0;
    const DWORD error = kepstamp::RetriedWhileHeld(
        wait, [&]() -> DWORD { return read_part(offset, into, want, &got); },
        ReadHeld);
    if (error != 0) return error;
    if (got == 0) return ERROR_READ_FAULT;  // it shrank
    into += got;
    length -= got;
    offset += got;
  }
  return 0;
}

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_READ_WHOLE_H_
