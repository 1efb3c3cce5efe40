// The sets the whole log names.
#include "records/logged_sets.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "calendar/shared_copy_names.h"
#include "calendar/target_base.h"
#include "core/dos_name.h"
#include "records/log_line.h"
#include "records/logged_line.h"

namespace kepstamp {
namespace {

// How many sets' judgements are held: a log of more distinct sets than
// this is judged line by line beyond them.
constexpr std::size_t kSetsJudgedAtMost = 4096;

// How much of the log is read at a time.
constexpr std::size_t kChunk = 64 * 1024;

constexpr Period kPeriods[] = {Period::kDaily, Period::kWeekly,
                               Period::kMonthly};

}  // namespace

LoggedSetsReader::LoggedSetsReader(const std::string& search_name,
                                   Period period,
                                   std::vector<std::string> bases)
    : search_name_(search_name), period_(period), bases_(std::move(bases)) {
  std::sort(bases_.begin(), bases_.end());
}

Period LoggedSetsReader::MeetsInPeriod(std::string_view name) {
  const std::string key = DosNameKey(name);
  if (auto known = judged_.find(key); known != judged_.end())
    return known->second;
  Period meets = Period::kNone;
  for (Period period : kPeriods) {
    if (CopyNamesCanMeet(std::string(name), period, search_name_, period_)) {
      meets = period;
      break;
    }
  }
  if (judged_.size() < kSetsJudgedAtMost) judged_.emplace(key, meets);
  return meets;
}

bool LoggedSetsReader::ReadLineOfSet(std::string_view base) {
  // The set's own line of another period: its copies there may take the
  // names of the run's period (A101 daily of 01/01/95 and monthly of
  // January 95 are both A1010195). A base of both forms is the run's.
  if (TargetBaseForm(search_name_, period_).Matches(base)) return false;
  for (Period period : kPeriods) {
    if (period == period_ ||
        !TargetBaseForm(search_name_, period).Matches(base) ||
        !CopyNamesCanMeet(search_name_, period, search_name_, period_))
      continue;
    found_.shares_in = period;
    return true;
  }
  return false;
}

void LoggedSetsReader::Read(std::string_view line) {
  const std::string_view text =
      LoggedLineText(line.substr(0, kLoggedLinePrefix));
  // The set's own line, read as it is or in code page 437, as the history
  // reads it.
  if (ReadLoggedLine(text, [this](const LoggedLineParts& parts) {
        if (!SameDosName(parts.name, search_name_)) return false;
        if (ReadLineOfSet(parts.base))
          found_.shares_names = std::string(parts.name);
        return true;
      }))
    return;
  // Another set's: each reading of its name is a set of the log, so that
  // neither is taken for the copies of this one.
  ReadLoggedLine(text, [this](const LoggedLineParts& parts) {
    ReadSetName(parts.name);
    return false;
  });
}

void LoggedSetsReader::ReadSetName(std::string_view name) {
  const std::string key = DosNameKey(name);
  if (std::binary_search(bases_.begin(), bases_.end(), key) &&
      std::find(found_.set_names.begin(), found_.set_names.end(), key) ==
          found_.set_names.end())
    found_.set_names.push_back(key);
  const Period meets = MeetsInPeriod(name);
  if (meets != Period::kNone) {
    found_.shares_names = std::string(name);
    found_.shares_in = meets;
  }
}

LoggedSets LoggedSetsReader::Take() { return std::move(found_); }

SystemResult ReadLoggedSets(const RecordNames& names, RecordFiles& records,
                            const std::string& search_name, Period period,
                            std::vector<std::string> bases, LoggedSets* sets) {
  *sets = LoggedSets{};
  if (!names.log_exists) return Succeeded();
  std::unique_ptr<RecordFile> log;
  SystemResult opened =
      records.OpenRecordFile(names.log, RecordUse::kHistory, &log);
  // A log removed since the listing names no set.
  if (opened.failure == kFileNotFound) return Succeeded();
  if (!opened.ok()) return opened;
  // A file system without locks is read unlocked, as it is written.
  bool locked = false;
  SystemResult lock = log->Lock(LockKind::kShared, kLogLockRange, &locked);
  if (!lock.ok()) return lock;
  std::uint64_t size = 0;
  SystemResult sized = log->Size(&size);
  if (!sized.ok()) return sized;
  LoggedSetsReader reader(search_name, period, std::move(bases));
  // The start of the line being read, at most kLoggedLinePrefix bytes of
  // it, and whether its end is still to come.
  std::string line;
  std::string chunk;
  for (std::uint64_t at = 0; at < size && !reader.SharesNames();) {
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - at));
    SystemResult read = log->ReadAt(at, length, &chunk);
    if (!read.ok()) return read;
    std::string_view rest = chunk;
    // A byte-order mark before the first line is no part of its set's name.
    if (at == 0 && rest.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      rest.remove_prefix(kByteOrderMark.size());
    at += length;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
         end = rest.find('\n')) {
      if (line.size() < kLoggedLinePrefix)
        line.append(
            rest.substr(0, std::min(end, kLoggedLinePrefix - line.size())));
      reader.Read(line);
      line.clear();
      rest.remove_prefix(end + 1);
    }
    if (line.size() < kLoggedLinePrefix)
      line.append(rest.substr(0, kLoggedLinePrefix - line.size()));
  }
  // The last line, which no line end closes.
  if (!line.empty()) reader.Read(line);
  // Opened for reading only: a close that fails loses nothing.
  (void)log->Close();
  *sets = reader.Take();
  return Succeeded();
}

}  // namespace kepstamp
