// The data of a copy on Windows: the member's own data and its named data
// streams, each copied at the size it had when opened, and the state of an
// open file by which a member that changed while it was copied is told.
#ifndef KEPSTAMP_PLATFORM_WIN32_COPY_DATA_H_
#define KEPSTAMP_PLATFORM_WIN32_COPY_DATA_H_

#include <cstdint>
#include <string>

#include "platform/copier.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {

// What changes when a file is written to, cut or rewritten in place.
struct FileState {
  std::int64_t size = 0;
  std::int64_t last_write_time = 0;
  std::int64_t change_time = 0;
  bool operator==(const FileState& other) const {
    return size == other.size && last_write_time == other.last_write_time &&
           change_time == other.change_time;
  }
  bool operator!=(const FileState& other) const { return !(*this == other); }
};

// The state of an open file. Answers 0 or the error.
DWORD ReadFileState(HANDLE file, FileState* state);

// Copies exactly size bytes from in to out; *ended_early is set when in
// ended before that (it was cut meanwhile). Answers 0 or the error, and then
// in *failed whether reading in or writing out failed.
DWORD CopyData(HANDLE in, HANDLE out, std::uint64_t size, bool* ended_early,
               CopyStep* failed);

// Copies the named data streams of the member at source_path (opened as
// source) into the same streams of the file at copy_path. *changed is set
// when a stream ended early or the name no longer leads to the member.
// Answers 0 or the error; a file system that keeps no streams has none.
DWORD CopyNamedStreams(const std::wstring& source_path,
                       const BY_HANDLE_FILE_INFORMATION& source,
                       const std::wstring& copy_path, bool* changed);

}  // namespace kepstamp::win32

#endif  // KEPSTAMP_PLATFORM_WIN32_COPY_DATA_H_
