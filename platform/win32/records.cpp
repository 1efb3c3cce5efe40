// The record files on Windows: opened as ordinary files of the directory,
// and the primitives of their handle.
//
// A record file that is a link (a symbolic link, a junction) or has a
// second hard link is opened as itself, refused, and never written through;
// one that a filter serves (a OneDrive file) is written like any other. A
// backup agent or a viewer that holds a record file without sharing, or a
// program that locks a part of it, is waited for as held_file_wait.h says.
#include <memory>
#include <optional>
#include <string>

#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/bounded_wait.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_open.h"
#include "platform/win32/handle.h"
#include "platform/win32/paths.h"
#include "platform/win32/read_whole.h"
#include "platform/win32/windows.h"

namespace kepstamp::win32 {
namespace {

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

SystemResult WriteFailed(DWORD error) {
  return FailedWithError(FailureForWrite(error), error);
}

// What LockFileEx answers while another holder has the lock.
bool LockHeld(DWORD error) {
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
}

// What an open answers while another program holds the file without
// sharing it the way asked.
bool OpenHeld(DWORD error) { return error == ERROR_SHARING_VIOLATION; }

class Win32RecordFile final : public RecordFile {
 public:
  explicit Win32RecordFile(UniqueHandle file) : file_(std::move(file)) {}

  SystemResult Lock(LockKind kind, ByteRange range, bool* locked) override {
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY |
        (kind == LockKind::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : DWORD{0});
    const DWORD error = RetriedWhileHeld(
        [&]() -> DWORD {
          OVERLAPPED from = At(range.offset);
          if (::LockFileEx(file_.get(), flags, 0,
                           static_cast<DWORD>(range.length),
                           static_cast<DWORD>(range.length >> 32), &from) != 0)
            return 0;
          return ::GetLastError();
        },
        LockHeld);
    if (error != 0)
      return WriteFailed(LockHeld(error) ? ERROR_LOCK_VIOLATION : error);
    locked_ = range;
    *locked = true;
    return Succeeded();
  }

  SystemResult Size(std::uint64_t* size) override {
    LARGE_INTEGER length{};
    if (::GetFileSizeEx(file_.get(), &length) == 0)
      return WriteFailed(::GetLastError());
    *size = static_cast<std::uint64_t>(length.QuadPart);
    return Succeeded();
  }

  SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                      std::string* data) override {
    data->assign(length, '\0');
    // A part that another program locked (a backup agent, a run that does
    // not share the lock) is waited for.
    const DWORD error = ReadWhole(
        offset, length, data->data(),
        [this](std::uint64_t at, char* into, DWORD want, DWORD* got) -> DWORD {
          OVERLAPPED from = At(at);
          return ::ReadFile(file_.get(), into, want, got, &from) != 0
                     ? 0
                     : ::GetLastError();
        });
    if (error != 0) return WriteFailed(error);
    return Succeeded();
  }

  SystemResult WriteAt(std::uint64_t offset, std::string_view data) override {
    OVERLAPPED at = At(offset);
    DWORD written = 0;
    if (::WriteFile(file_.get(), data.data(), static_cast<DWORD>(data.size()),
                    &written, &at) == 0)
      return WriteFailed(::GetLastError());
    // A short count is a full disk.
    if (written != data.size()) return WriteFailed(ERROR_DISK_FULL);
    return Succeeded();
  }

  SystemResult Truncate(std::uint64_t length) override {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (::SetFileInformationByHandle(file_.get(), FileEndOfFileInfo, &end,
                                     sizeof end) == 0)
      return WriteFailed(::GetLastError());
    return Succeeded();
  }

  SystemResult Flush() override {
    if (::FlushFileBuffers(file_.get()) == 0)
      return WriteFailed(::GetLastError());
    return Succeeded();
  }

  SystemResult Close() override {
    if (locked_) {
      // Windows lets the lock go at the close too, in its own time: let go
      // of it now, and should that fail, the close below does it.
      OVERLAPPED from = At(locked_->offset);
      (void)::UnlockFileEx(file_.get(), 0, static_cast<DWORD>(locked_->length),
                           static_cast<DWORD>(locked_->length >> 32), &from);
      locked_.reset();
    }
    if (!file_.Close()) return WriteFailed(::GetLastError());
    return Succeeded();
  }

  // Windows has no append-only files.
  bool Appends() const override { return false; }

 private:
  UniqueHandle file_;
  std::optional<ByteRange> locked_;
};

// How each use opens the file: access and sharing (the log and the marker
// share reading and writing with other runs; the history shares everything,
// as it changes nothing), and whether the file is made when absent.
struct HowOpened {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

HowOpened HowFor(RecordUse use) {
  switch (use) {
    case RecordUse::kLog:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
              OPEN_ALWAYS};
    case RecordUse::kMarker:
      return {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS};
    case RecordUse::kHistory:
      break;
  }
  return {GENERIC_READ, kShareAll, OPEN_EXISTING};
}

// Opens a record file as itself, never through a link, waiting out another
// program that holds it without sharing. Answers 0 or the error; for a use
// that writes, a link, a directory or device, a read-only file and one with
// a second hard link are refused with ERROR_ACCESS_DENIED.
DWORD OpenRecord(const std::string& name, RecordUse use, FileOpen* open) {
  const HowOpened how = HowFor(use);
  const std::wstring path = InCurrentDirectory(name);
  const DWORD error = RetriedWhileHeld(
      [&]() -> DWORD {
        *open = OpenFileWithData(path, how.access, how.share, how.disposition,
                                 FILE_ATTRIBUTE_NORMAL, DataUse::kReadOrWrite);
        return open->file.valid() || open->not_a_file ? 0 : open->error;
      },
      OpenHeld);
  if (error != 0 || use == RecordUse::kHistory) return error;
  if (open->not_a_file) return ERROR_ACCESS_DENIED;
  // A read-only one is refused here too, as Windows refuses to open it for
  // writing, whoever the user: a file system that lets the run open it
  // anyway (as wine does for root) gives the same answer.
  if (open->info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
    return ERROR_ACCESS_DENIED;
  // A second hard link may be another user's name for a file elsewhere: it
  // is refused as a link is, before anything is written or cut.
  if (open->info.nNumberOfLinks > 1) return ERROR_ACCESS_DENIED;
  return 0;
}

}  // namespace
}  // namespace kepstamp::win32

namespace kepstamp {

SystemResult HostRecordFiles::OpenRecordFile(
    const std::string& name, RecordUse use, std::unique_ptr<RecordFile>* file) {
  win32::FileOpen open;
  if (DWORD error = win32::OpenRecord(name, use, &open))
    return win32::FailedWithError(win32::FailureForOpen(error), error);
  if (open.not_a_file)
    return FailedWith(kPathFileAccessError, "not a regular file");
  *file = std::make_unique<win32::Win32RecordFile>(std::move(open.file));
  return Succeeded();
}

}  // namespace kepstamp
