// The log's history.
#include "records/log_history.h"

#include <memory>
#include <string>

#include "calendar/calendar_rules.h"
#include "calendar/target_base.h"
#include "core/dos_name.h"
#include "records/activity_log.h"
#include "records/log_line.h"

namespace kepstamp {
namespace {

// Two decimal digits at the start of text, or -1.
int ParseTwoDigits(std::string_view text) {
  if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' ||
      text[1] > '9')
    return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The date of one log line for the set, if it is one.
std::optional<DateTime> DateOfLine(std::string_view line,
                                   std::string_view search_name,
                                   const TargetBaseForm& copies,
                                   const DateTime& today) {
  // A line written over an end-of-file mark may keep marks before it.
  while (!line.empty() && line.front() == kEndOfFileMark) line.remove_prefix(1);
  const std::size_t copied = line.find(kLogCopiedTo);
  if (copied == std::string_view::npos ||
      !SameDosName(line.substr(0, copied), search_name))
    return std::nullopt;
  const std::size_t base_at = copied + kLogCopiedTo.size();
  const std::size_t on = line.find(kLogOn, base_at);
  // A line of the set's other period (a set copied daily and monthly) is
  // not this period's history.
  if (on == std::string_view::npos ||
      !copies.Matches(line.substr(base_at, on - base_at)))
    return std::nullopt;
  const std::string_view date = line.substr(on + kLogOn.size());
  const int month = ParseTwoDigits(date);
  const int day = date.size() >= 8 && date[2] == '/' && date[5] == '/'
                      ? ParseTwoDigits(date.substr(3))
                      : -1;
  const int yy = day >= 0 ? ParseTwoDigits(date.substr(6)) : -1;
  if (month < 1 || month > 12 || yy < 0 || day < 1 || day > 31)
    return std::nullopt;
  DateTime run;
  run.month = month;
  run.day = day;
  // The latest year ending in those two digits whose date is not after
  // today; but a line that would then be more than half a century old was
  // written on a clock that was ahead of today's (or today's was set back):
  // it is after today, and the set has missed nothing since, where a
  // century back would catch up a whole year of period ends never missed.
  run.year = today.year - (((today.year - yy) % 100) + 100) % 100;
  if (EarlierDay(today, run)) run.year -= 100;
  if (today.year - run.year > 50) run.year += 100;
  if (run.day > DaysInMonth(run.month, run.year)) return std::nullopt;
  return run;
}

// The log's last kLogHistoryWindow bytes into *tail, through a handle that
// only reads, under a shared lock of the range a writer locks: a line that
// another run is writing is never read half written. *starts_log says
// whether they start at its first byte.
SystemResult ReadHistory(RecordFiles& records, const std::string& name,
                         std::string* tail, bool* starts_log) {
  std::unique_ptr<RecordFile> log;
  SystemResult opened = records.OpenRecordFile(name, RecordUse::kHistory, &log);
  if (!opened.ok()) return opened;
  // A file system without locks is read unlocked, as it is written.
  bool locked = false;
  SystemResult lock = log->Lock(LockKind::kShared, kLogLockRange, &locked);
  if (!lock.ok()) return lock;
  std::uint64_t size = 0;
  SystemResult read = ReadLastBytes(*log, kLogHistoryWindow, &size, tail);
  if (!read.ok()) return read;
  *starts_log = tail->size() == size;
  // Opened for reading only: a close that fails loses nothing.
  (void)log->Close();
  return Succeeded();
}

}  // namespace

std::optional<DateTime> LastRunInLog(std::string_view tail,
                                     bool tail_starts_the_log,
                                     const std::string& search_name,
                                     const TargetBaseForm& copies,
                                     const DateTime& today) {
  std::size_t end = tail.size();
  while (end > 0) {
    const std::size_t start = tail.rfind('\n', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    if (from == 0 && !tail_starts_the_log) break;  // perhaps cut
    std::string_view line = tail.substr(from, end - from);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' ||
                             line.back() == kEndOfFileMark))
      line.remove_suffix(1);
    if (std::optional<DateTime> run =
            DateOfLine(line, search_name, copies, today))
      return run;
    if (from == 0) break;
    end = from - 1;
  }
  return std::nullopt;
}

std::optional<DateTime> ReadLastRun(const RecordNames& names,
                                    RecordFiles& records,
                                    const std::string& search_name,
                                    const TargetBaseForm& copies,
                                    const DateTime& today) {
  if (!names.log_exists) return std::nullopt;
  std::string tail;
  bool starts_log = false;
  if (!ReadHistory(records, names.log, &tail, &starts_log).ok())
    return std::nullopt;
  return LastRunInLog(tail, starts_log, search_name, copies, today);
}

}  // namespace kepstamp
