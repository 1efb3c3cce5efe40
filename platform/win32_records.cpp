// Writes to the record files on Windows: the locked one-line write to the
// activity log and the truncation of the run marker.
//
// A record file that is a link (a symbolic link, a junction) or has a
// second hard link is opened as itself, refused, and never written through;
// one that a filter serves (a OneDrive file) is written like any other.
#include <string>

#include "core/failure_numbers.h"
#include "platform/win32_bounded_wait.h"
#include "platform/win32_errors.h"
#include "platform/win32_file_open.h"
#include "platform/win32_handle.h"
#include "platform/win32_paths.h"
#include "platform/win32_services.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

// A failed record write: the step that failed goes to *failed_step, when
// the caller asks for it.
SystemResult Failed(RecordStep step, int failure_number,
                    RecordStep* failed_step = nullptr) {
  if (failed_step != nullptr) *failed_step = step;
  return FailedWith(failure_number);
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Opens or creates a record file, never through a link, and answers 0 only
// for an ordinary file on a disk.
DWORD OpenRecordFile(const std::string& name, DWORD access, UniqueHandle* file,
                     int* failure) {
  FileOpen open = OpenFileWithData(
      InCurrentDirectory(name), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, DataUse::kReadOrWrite);
  if (open.not_a_file) {
    *failure = kPathFileAccessError;
    return ERROR_ACCESS_DENIED;
  }
  if (!open.file.valid()) {
    *failure = FailureForOpen(open.error);
    return open.error;
  }
  // A read-only one is refused here too, as Windows refuses to open it for
  // writing, whoever the user: a file system that lets the run open it
  // anyway (as wine does for root) gives the same answer.
  if (open.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    *failure = kPathFileAccessError;
    return ERROR_ACCESS_DENIED;
  }
  // A second hard link may be another user's name for a file elsewhere: it
  // is refused as a link is, before anything is written or cut.
  if (open.info.nNumberOfLinks > 1) {
    *failure = kPathFileAccessError;
    return ERROR_ACCESS_DENIED;
  }
  *file = std::move(open.file);
  return 0;
}

// Answers 0, or the failure number: the lock error's, or 70 when another
// holder kept the lock through every try.
int LockWholeFile(HANDLE file) {
  auto held = [](DWORD error) {
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
  };
  const DWORD error = RetriedWhileHeld(
      [file]() -> DWORD {
        OVERLAPPED from_start = At(0);
        if (::LockFileEx(file,
                         LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                         MAXDWORD, MAXDWORD, &from_start) != 0)
          return 0;
        return ::GetLastError();
      },
      held);
  if (error == 0) return kNoFailure;
  return held(error) ? kPermissionDenied : FailureForWrite(error);
}

// Reads exactly size bytes at offset. Answers 0 or the error.
DWORD ReadAt(HANDLE file, char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    OVERLAPPED at = At(offset);
    const DWORD want =
        size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (::ReadFile(file, data, want, &got, &at) == 0) return ::GetLastError();
    if (got == 0) return ERROR_READ_FAULT;  // the file shrank under the lock
    data += got;
    size -= got;
    offset += got;
  }
  return 0;
}

bool SetLength(HANDLE file, std::uint64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  return ::SetFileInformationByHandle(file, FileEndOfFileInfo, &end,
                                      sizeof end) != 0;
}

// Puts the file back as it was before a line that could not be written
// whole: the bytes the line went over, and the old length.
void Restore(HANDLE file, const std::string& tail, std::uint64_t tail_start,
             std::uint64_t line_offset, std::uint64_t old_size) {
  if (line_offset < old_size) {
    const std::size_t skip = static_cast<std::size_t>(line_offset - tail_start);
    OVERLAPPED at = At(line_offset);
    DWORD written = 0;
    ::WriteFile(file, tail.data() + skip,
                static_cast<DWORD>(tail.size() - skip), &written, &at);
  }
  if (SetLength(file, old_size)) ::FlushFileBuffers(file);
}

}  // namespace

SystemResult WriteLockedLine(const std::string& name, std::string_view line,
                             std::size_t tail_window, LineOffsetRule rule,
                             RecordStep* failed_step) {
  UniqueHandle file;
  int failure = kNoFailure;
  if (OpenRecordFile(name, GENERIC_READ | GENERIC_WRITE, &file, &failure))
    return Failed(RecordStep::kLogOpen, failure, failed_step);

  if (int lock_failure = LockWholeFile(file.get()))
    return Failed(RecordStep::kLogLock, lock_failure, failed_step);
  // The size is taken under the lock: another run may have just added its
  // line.
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size) == 0)
    return Failed(RecordStep::kLogWrite, FailureForWrite(::GetLastError()),
                  failed_step);
  const std::uint64_t old_size = static_cast<std::uint64_t>(size.QuadPart);
  const std::uint64_t tail_start =
      old_size > tail_window ? old_size - tail_window : 0;
  std::string tail(static_cast<std::size_t>(old_size - tail_start), '\0');
  if (DWORD error = ReadAt(file.get(), tail.data(), tail.size(), tail_start))
    return Failed(RecordStep::kLogWrite, FailureForWrite(error), failed_step);

  const std::uint64_t line_offset = rule(tail, old_size);
  OVERLAPPED at = At(line_offset);
  DWORD written = 0;
  const BOOL wrote = ::WriteFile(
      file.get(), line.data(), static_cast<DWORD>(line.size()), &written, &at);
  if (wrote == 0 || written != line.size()) {
    int write_failure = wrote == 0 ? FailureForWrite(::GetLastError())
                                   : kDiskFull;  // a short write
    Restore(file.get(), tail, tail_start, line_offset, old_size);
    return Failed(RecordStep::kLogWrite, write_failure, failed_step);
  }
  if (::FlushFileBuffers(file.get()) == 0) {
    int flush_failure = FailureForWrite(::GetLastError());
    Restore(file.get(), tail, tail_start, line_offset, old_size);
    return Failed(RecordStep::kLogFlush, flush_failure, failed_step);
  }
  OVERLAPPED from_start = At(0);
  ::UnlockFileEx(file.get(), 0, MAXDWORD, MAXDWORD, &from_start);
  if (!file.Close())
    return Failed(RecordStep::kLogClose, FailureForWrite(::GetLastError()),
                  failed_step);
  return Succeeded();
}

SystemResult CreateOrTruncate(const std::string& name) {
  UniqueHandle file;
  int failure = kNoFailure;
  if (OpenRecordFile(name, GENERIC_WRITE, &file, &failure))
    return Failed(RecordStep::kMarker, failure);
  if (!SetLength(file.get(), 0))
    return Failed(RecordStep::kMarker, FailureForWrite(::GetLastError()));
  if (!file.Close())
    return Failed(RecordStep::kMarker, FailureForWrite(::GetLastError()));
  return Succeeded();
}

}  // namespace kepstamp::win32
