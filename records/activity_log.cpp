// The activity log line and the run marker.
#include "records/activity_log.h"

#include <vector>

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "core/dos_name.h"

namespace kepstamp {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z

// The names the two record files really have here. A record file brought
// over from a DOS disk may be spelt in any case and is still the same file;
// one spelt exactly as the program creates it is preferred.
struct RecordNames {
  std::string log{kLogName};
  std::string marker{kMarkerName};
  bool log_exists = false;
  bool marker_exists = false;
};

void Prefer(const std::string& found, std::string_view usual, std::string* name,
            bool* exists) {
  if (!*exists || found == usual) *name = found;
  *exists = true;
}

SystemResult FindRecordNames(Directory& directory, RecordNames& names) {
  std::vector<DirectoryEntry> entries;
  SystemResult listed = directory.ListDirectory(
      [](std::string_view name) {
        return SameDosName(name, kLogName) || SameDosName(name, kMarkerName);
      },
      &entries);
  if (!listed.ok()) return listed;
  for (const DirectoryEntry& entry : entries) {
    if (SameDosName(entry.name, kLogName))
      Prefer(entry.name, kLogName, &names.log, &names.log_exists);
    else
      Prefer(entry.name, kMarkerName, &names.marker, &names.marker_exists);
  }
  return listed;
}

RecordResult FailedAt(RecordStep step, const SystemResult& result) {
  return RecordResult{result.failure, step};
}

}  // namespace

std::string FormatLogLine(const std::string& search_name,
                          const std::string& target_base, const DateTime& now) {
  return search_name + " was Copied to " + target_base + " on " +
         DateText(now, DatePattern::kSlashedDate) + " at " +
         DateText(now, DatePattern::kClockTime);
}

std::uint64_t LogLineOffset(std::string_view tail, std::uint64_t file_size) {
  std::size_t mark = tail.find(kEndOfFileMark);
  if (mark == std::string_view::npos) return file_size;
  return file_size - tail.size() + mark;
}

RecordResult WriteActivityLog(Clock& clock, Directory& directory,
                              RecordFiles& records,
                              const std::string& search_name,
                              const std::string& target_base) {
  DateTime now;
  SystemResult read = clock.ReadClock(&now);
  if (!read.ok()) return FailedAt(RecordStep::kClock, read);
  if (!InSupportedRange(now))
    return RecordResult{kIllegalFunctionCall, RecordStep::kClock};
  RecordNames names;
  SystemResult found = FindRecordNames(directory, names);
  if (!found.ok()) return FailedAt(RecordStep::kFindNames, found);

  RecordStep step = RecordStep::kNone;
  SystemResult logged = records.WriteRecordLine(
      names.log, FormatLogLine(search_name, target_base, now) + "\r\n",
      kEndMarkWindow, &LogLineOffset, &step);
  if (!logged.ok()) return FailedAt(step, logged);

  SystemResult marked = records.TruncateRecordFile(names.marker);
  if (!marked.ok()) return FailedAt(RecordStep::kMarker, marked);

  // A record file made just now needs its directory entry made durable too.
  if (!names.log_exists || !names.marker_exists) {
    SystemResult flushed = directory.SyncDirectory();
    if (!flushed.ok()) return FailedAt(RecordStep::kDirectorySync, flushed);
  }
  return RecordResult{};
}

}  // namespace kepstamp
