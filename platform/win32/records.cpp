// Writes to the record files on Windows: the locked one-line write to the
// activity log and the truncation of the run marker.
//
// A record file that is a link (a symbolic link, a junction) or has a
// second hard link is opened as itself, refused, and never written through;
// one that a filter serves (a OneDrive file) is written like any other.
#include <string>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/bounded_wait.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_open.h"
#include "platform/win32/handle.h"
#include "platform/win32/paths.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {
namespace {

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Opens or creates a record file, never through a link, into *file, and
// only an ordinary file on a disk. Answers 0 or the error; a link, a
// directory or device, a read-only file and one with a second hard link
// are refused with ERROR_ACCESS_DENIED.
DWORD OpenRecordFile(const std::string& name, DWORD access,
                     UniqueHandle* file) {
  FileOpen open = OpenFileWithData(
      InCurrentDirectory(name), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, DataUse::kReadOrWrite);
  if (open.not_a_file) return ERROR_ACCESS_DENIED;
  if (!open.file.valid()) return open.error;
  // A read-only one is refused here too, as Windows refuses to open it for
  // writing, whoever the user: a file system that lets the run open it
  // anyway (as wine does for root) gives the same answer.
  if (open.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    return ERROR_ACCESS_DENIED;
  // A second hard link may be another user's name for a file elsewhere: it
  // is refused as a link is, before anything is written or cut.
  if (open.info.nNumberOfLinks > 1) return ERROR_ACCESS_DENIED;
  *file = std::move(open.file);
  return 0;
}

// What LockFileEx answers while another holder has the lock.
bool LockHeld(DWORD error) {
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
}

// Locks the whole file for writing, waiting a while for another holder
// (win32/bounded_wait.h). Answers 0, ERROR_LOCK_VIOLATION when another
// holder kept the lock through every try, or another error.
DWORD LockWholeFile(HANDLE file) {
  const DWORD error = RetriedWhileHeld(
      [file]() -> DWORD {
        OVERLAPPED from_start = At(0);
        if (::LockFileEx(file,
                         LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                         MAXDWORD, MAXDWORD, &from_start) != 0)
          return 0;
        return ::GetLastError();
      },
      LockHeld);
  return LockHeld(error) ? ERROR_LOCK_VIOLATION : error;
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

// Answers 0 or the error.
DWORD SetLength(HANDLE file, std::uint64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end) ==
      0)
    return ::GetLastError();
  return 0;
}

// Puts the file back as it was before a line that could not be written
// whole: the bytes the line went over, and the old length. Answers 0 or the
// error of the step that failed; the failure the caller reports stays the
// line's own either way.
DWORD Restore(HANDLE file, const std::string& tail, std::uint64_t tail_start,
              std::uint64_t line_offset, std::uint64_t old_size) {
  // The old length is set even when the bytes cannot be put back: at least
  // nothing of the line is left past the old end.
  DWORD restored = 0;
  if (line_offset < old_size) {
    const std::size_t skip = static_cast<std::size_t>(line_offset - tail_start);
    OVERLAPPED at = At(line_offset);
    DWORD written = 0;
    if (::WriteFile(file, tail.data() + skip,
                    static_cast<DWORD>(tail.size() - skip), &written, &at) == 0)
      restored = ::GetLastError();
  }
  if (DWORD error = SetLength(file, old_size)) return error;
  if (::FlushFileBuffers(file) == 0) return ::GetLastError();
  return restored;
}

}  // namespace
}  // namespace kepstamp::win32

namespace kepstamp {

SystemResult HostRecordFiles::WriteRecordLine(const std::string& name,
                                              std::string_view line,
                                              std::size_t tail_window,
                                              LineOffsetRule rule,
                                              Failed* failed_step) {
  auto failed = [failed_step](Failed step, int failure_number, DWORD error) {
    *failed_step = step;
    return win32::FailedWithError(failure_number, error);
  };
  auto write_failed = [&](Failed step, DWORD error) {
    return failed(step, win32::FailureForWrite(error), error);
  };
  win32::UniqueHandle file;
  if (DWORD error =
          win32::OpenRecordFile(name, GENERIC_READ | GENERIC_WRITE, &file))
    return failed(Failed::kLogOpen, win32::FailureForOpen(error), error);

  if (DWORD error = win32::LockWholeFile(file.get()))
    return write_failed(Failed::kLogLock, error);
  // The size is taken under the lock: another run may have just added its
  // line.
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size) == 0)
    return write_failed(Failed::kLogWrite, ::GetLastError());
  const std::uint64_t old_size = static_cast<std::uint64_t>(size.QuadPart);
  const std::uint64_t tail_start =
      old_size > tail_window ? old_size - tail_window : 0;
  std::string tail(static_cast<std::size_t>(old_size - tail_start), '\0');
  if (DWORD error =
          win32::ReadAt(file.get(), tail.data(), tail.size(), tail_start))
    return write_failed(Failed::kLogWrite, error);

  const std::uint64_t line_offset = rule(tail, old_size);
  // What went wrong stays the failure reported, whether or not the log can
  // be put back.
  auto restore = [&] {
    (void)win32::Restore(file.get(), tail, tail_start, line_offset, old_size);
  };
  // One write, so that a reader never sees half a line; a short count is a
  // full disk.
  OVERLAPPED at = win32::At(line_offset);
  DWORD written = 0;
  if (::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()),
                  &written, &at) == 0) {
    const DWORD error = ::GetLastError();
    restore();
    return write_failed(Failed::kLogWrite, error);
  }
  if (written != line.size()) {
    restore();
    return write_failed(Failed::kLogWrite, ERROR_DISK_FULL);
  }
  if (::FlushFileBuffers(file.get()) == 0) {
    const DWORD error = ::GetLastError();
    restore();
    return write_failed(Failed::kLogFlush, error);
  }
  // The close just below lets the lock go as well, should this fail.
  OVERLAPPED from_start = win32::At(0);
  (void)::UnlockFileEx(file.get(), 0, MAXDWORD, MAXDWORD, &from_start);
  if (!file.Close()) return write_failed(Failed::kLogClose, ::GetLastError());
  return Succeeded();
}

SystemResult HostRecordFiles::TruncateRecordFile(const std::string& name) {
  win32::UniqueHandle file;
  if (DWORD error = win32::OpenRecordFile(name, GENERIC_WRITE, &file))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  // Cut even when empty: the marker's modification time tells when the
  // last copying run was.
  if (DWORD error = win32::SetLength(file.get(), 0))
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  if (!file.Close()) {
    const DWORD error = ::GetLastError();
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  }
  return Succeeded();
}

SystemResult HostRecordFiles::ReadRecordTail(const std::string& name,
                                             std::size_t max_bytes,
                                             std::string* tail,
                                             bool* starts_file) {
  win32::FileOpen open = win32::OpenFileWithData(
      win32::InCurrentDirectory(name), GENERIC_READ, win32::kShareAll,
      OPEN_EXISTING, 0, win32::DataUse::kReadOrWrite);
  if (open.not_a_file)
    return FailedWith(kPathFileAccessError, "not a regular file");
  if (!open.file.valid())
    return win32::FailedWithError(win32::FailureForOpen(open.error),
                                  open.error);
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(open.file.get(), &size) == 0) {
    const DWORD error = ::GetLastError();
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  }
  const std::uint64_t length = static_cast<std::uint64_t>(size.QuadPart);
  const std::uint64_t start = length > max_bytes ? length - max_bytes : 0;
  tail->assign(static_cast<std::size_t>(length - start), '\0');
  if (DWORD error =
          win32::ReadAt(open.file.get(), tail->data(), tail->size(), start))
    return win32::FailedWithError(win32::FailureForWrite(error), error);
  *starts_file = start == 0;
  // Opened for reading only: a close that fails loses nothing.
  (void)open.file.Close();
  return Succeeded();
}

}  // namespace kepstamp
