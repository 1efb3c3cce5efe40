// The log's line.
#include "records/log_line.h"

#include <memory>

#include "core/failure_numbers.h"
#include "records/activity_log.h"

namespace kepstamp {
namespace {

// Puts the log back as near its old bytes as it can be, after a line that
// was not written whole or not flushed: the bytes the line went over, then
// the old length, then a flush. Each step is taken even when the one before
// failed, above all the cut: nothing of the line may stay past the old end,
// where a reader would take it for a line of a run that was recorded. An
// append-only log can be neither written over nor cut: it keeps what it
// took. The failure reported stays the line's own, so the steps' own
// answers are dropped.
void TakeBackLine(RecordFile& log, std::string_view tail,
                  std::uint64_t old_size, std::uint64_t offset) {
  if (log.Appends()) return;
  const std::uint64_t tail_start = old_size - tail.size();
  if (offset < old_size)
    (void)log.WriteAt(
        offset, tail.substr(static_cast<std::size_t>(offset - tail_start)));
  (void)log.Truncate(old_size);
  (void)log.Flush();
}

}  // namespace

SystemResult ReadLastBytes(RecordFile& file, std::size_t window,
                           std::uint64_t* size, std::string* tail) {
  SystemResult sized = file.Size(size);
  if (!sized.ok()) return sized;
  const std::uint64_t length = *size > window ? window : *size;
  return file.ReadAt(*size - length, static_cast<std::size_t>(length), tail);
}

RecordResult AddLogLine(RecordFiles& records, const std::string& name,
                        std::string_view line, bool* was_empty) {
  auto failed = [&name](Failed what, const SystemResult& result) {
    return RecordFailed(what, result, name);
  };
  std::unique_ptr<RecordFile> log;
  SystemResult opened = records.OpenRecordFile(name, RecordUse::kLog, &log);
  if (!opened.ok()) return failed(Failed::kLogOpen, opened);
  // A file system without locks gets the line unlocked, as DOS wrote it:
  // two runs at once there may then lose one of their lines.
  bool locked = false;
  SystemResult lock = log->Lock(LockKind::kExclusive, kLogLockRange, &locked);
  if (!lock.ok()) return failed(Failed::kLogLock, lock);

  // The size is taken under the lock: another run may have just added its
  // line.
  std::uint64_t old_size = 0;
  std::string tail;
  SystemResult read = ReadLastBytes(*log, kEndMarkWindow, &old_size, &tail);
  if (!read.ok()) return failed(Failed::kLogWrite, read);
  if (was_empty != nullptr) *was_empty = old_size == 0;
  const std::uint64_t offset = LogLineOffset(tail, old_size);
  // An append-only log can only grow at its end: a line that belongs over
  // an end-of-file mark before it cannot be written where it must go.
  if (log->Appends() && offset != old_size)
    return failed(Failed::kLogOpen,
                  FailedWith(kPathFileAccessError,
                             "the log is append-only and ends in a mark"));

  SystemResult written = log->WriteAt(offset, line);
  if (!written.ok()) {
    TakeBackLine(*log, tail, old_size, offset);
    return failed(Failed::kLogWrite, written);
  }
  SystemResult flushed = log->Flush();
  if (!flushed.ok()) {
    TakeBackLine(*log, tail, old_size, offset);
    return failed(Failed::kLogFlush, flushed);
  }
  SystemResult closed = log->Close();
  if (!closed.ok()) return failed(Failed::kLogClose, closed);
  return RecordResult{};
}

}  // namespace kepstamp
