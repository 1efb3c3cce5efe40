// The log's history.
#include "records/log_history.h"

#include <algorithm>
#include <memory>
#include <string>

#include "calendar/calendar_rules.h"
#include "calendar/period_dates.h"
#include "calendar/two_digit_year.h"
#include "core/dos_name.h"
#include "records/activity_log.h"
#include "records/log_line.h"
#include "records/logged_line.h"

namespace kepstamp {
namespace {

// Decimal digits at the start of text, as many as asked, or -1.
int ParseDigits(std::string_view text, std::size_t count) {
  if (text.size() < count) return -1;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The date a line reads, "mm/dd/yy" with its year read against today, and
// whether that is after today; none when it is no date.
struct LineDate {
  DateTime date;
  bool after_today = false;
};

std::optional<LineDate> ReadDate(std::string_view text, const DateTime& today) {
  if (text.size() < 8 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const int month = ParseDigits(text, 2);
  const int day = ParseDigits(text.substr(3), 2);
  const int yy = ParseDigits(text.substr(6), 2);
  if (month < 1 || month > 12 || day < 1 || day > 31 || yy < 0)
    return std::nullopt;
  LineDate read;
  read.date.month = month;
  read.date.day = day;
  // The latest year ending in those two digits whose date is not after
  // today; a line that would then be more than half a century old was
  // written on a clock that was ahead of today's (or today's was set back):
  // it is after today.
  read.date.year = LatestYearEndingIn(yy, today.year);
  if (EarlierDay(today, read.date)) read.date.year -= 100;
  if (today.year - read.date.year > kTwoDigitYearsBack) {
    read.date.year += 100;
    read.after_today = true;
  }
  if (day > DaysInMonth(month, read.date.year)) return std::nullopt;
  read.date.weekday = DayOfWeek(read.date.year, month, day);
  return read;
}

// The "h:mm AM" after the date, into the date's hour and minute; false when
// it is not there.
bool ReadTime(std::string_view text, DateTime* when) {
  if (text.substr(8, kLogAt.size()) != kLogAt) return false;
  text.remove_prefix(8 + kLogAt.size());
  const std::size_t colon = text.find(':');
  if (colon != 1 && colon != 2) return false;
  const int hour = ParseDigits(text, colon);
  const int minute = ParseDigits(text.substr(colon + 1), 2);
  if (hour < 1 || hour > 12 || minute < 0 || minute > 59) return false;
  // Two digits of minutes were there: the rest starts after them.
  const std::string_view half = text.substr(colon + 3);
  if (half != " AM" && half != " PM") return false;
  when->hour = hour % 12 + (half == " PM" ? 12 : 0);
  when->minute = minute;
  when->second = 0;
  return true;
}

// What one line adds to the history, read from the newest line back.
class HistoryReader {
 public:
  HistoryReader(const std::string& search_name, const TargetBaseForm& copies,
                const RecordablePeriodEnds& ends, const DateTime& today)
      : search_name_(search_name),
        copies_(copies),
        ends_(ends),
        today_(today) {}

  void Read(std::string_view text) {
    bool base_of_form = false;
    if (ReadLoggedLine(text,
                       [this, &base_of_form](const LoggedLineParts& parts) {
                         return ReadAs(parts, &base_of_form);
                       }))
      return;
    // Another set's line that names copies of this set's form.
    if (base_of_form) history_.names_shared = true;
  }

  SetHistory Take() { return std::move(history_); }

 private:
  // Reads the parts as a line of the set when they are one; says whether
  // the copy name had the set's form.
  bool ReadAs(const LoggedLineParts& parts, bool* base_of_form) {
    if (!copies_.Matches(parts.base)) return false;
    *base_of_form = true;
    if (!SameDosName(parts.name, search_name_)) return false;
    ReadLineOfSet(parts);
    return true;
  }

  void ReadLineOfSet(const LoggedLineParts& parts) {
    const std::optional<LineDate> read = ReadDate(parts.rest, today_);
    if (!read) return;  // not a date: not read as a line
    const bool newest = !seen_line_;
    seen_line_ = true;
    UnrecordedLine unrecorded = UnrecordedLine::kNone;
    if (read->after_today)
      unrecorded = UnrecordedLine::kAfterToday;
    else if (EarlierDay(read->date, AddDays(today_, -kCatchUpDays)))
      unrecorded = UnrecordedLine::kLongAgo;
    if (newest && unrecorded != UnrecordedLine::kNone) {
      history_.newest_unrecorded = unrecorded;
      history_.newest_date = std::string(parts.rest.substr(0, 8));
    }
    if (unrecorded != UnrecordedLine::kNone) return;
    const std::optional<DateTime> recorded =
        ends_.RecordedBy(parts.base, read->date);
    if (!recorded) return;
    // Newest first: a line that records the same period end as a newer one
    // is older than it.
    std::optional<LastCopy>& last = history_.last_copy;
    if (last && !EarlierDay(last->period_end, *recorded)) return;
    last = LastCopy{*recorded, std::nullopt};
    DateTime when = read->date;
    if (ReadTime(parts.rest, &when)) last->recorded_at = when;
  }

  const std::string& search_name_;
  const TargetBaseForm& copies_;
  const RecordablePeriodEnds& ends_;
  const DateTime& today_;
  bool seen_line_ = false;
  SetHistory history_;
};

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

SetHistory HistoryInLog(std::string_view tail, bool tail_starts_the_log,
                        const std::string& search_name,
                        const TargetBaseForm& copies,
                        const RecordablePeriodEnds& ends,
                        const DateTime& today) {
  // The log ends where its next line goes: what follows an end-of-file
  // mark near its end is no line of it, and the next line overwrites it.
  const std::string_view last =
      tail.substr(tail.size() - std::min(tail.size(), kEndMarkWindow));
  tail = tail.substr(
      0, static_cast<std::size_t>(LogLineOffset(last, tail.size())));
  if (tail_starts_the_log &&
      tail.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    tail.remove_prefix(kByteOrderMark.size());
  HistoryReader reader(search_name, copies, ends, today);
  std::size_t end = tail.size();
  while (end > 0) {
    const std::size_t start = tail.rfind('\n', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    if (from == 0 && !tail_starts_the_log) break;  // perhaps cut
    reader.Read(LoggedLineText(tail.substr(from, end - from)));
    if (from == 0) break;
    end = from - 1;
  }
  return reader.Take();
}

SystemResult ReadSetHistory(const RecordNames& names, RecordFiles& records,
                            const std::string& search_name, Period period,
                            const TargetBaseForm& copies, const DateTime& today,
                            SetHistory* history) {
  *history = SetHistory{};
  if (!names.log_exists) return Succeeded();
  std::string tail;
  bool starts_log = false;
  SystemResult read = ReadHistory(records, names.log, &tail, &starts_log);
  // A log removed since the listing has no history left to read.
  if (read.failure == kFileNotFound) return Succeeded();
  if (!read.ok()) return read;
  *history =
      HistoryInLog(tail, starts_log, search_name, copies,
                   RecordablePeriodEnds(search_name, period, today), today);
  return Succeeded();
}

}  // namespace kepstamp
