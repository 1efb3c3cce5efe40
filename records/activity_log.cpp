// The activity log line and the run marker.
#include "records/activity_log.h"

#include <memory>
#include <vector>

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "core/dos_name.h"
#include "records/log_line.h"

namespace kepstamp {
namespace {

void Prefer(const std::string& found, std::string_view usual, std::string* name,
            bool* exists) {
  if (!*exists || found == usual) *name = found;
  *exists = true;
}

// Creates the marker empty, or cuts it to nothing even when it is empty:
// its modification time tells when the last copying run was.
SystemResult EmptyMarker(RecordFiles& records, const std::string& name) {
  std::unique_ptr<RecordFile> marker;
  SystemResult opened =
      records.OpenRecordFile(name, RecordUse::kMarker, &marker);
  if (!opened.ok()) return opened;
  SystemResult cut = marker->Truncate(0);
  if (!cut.ok()) return cut;
  return marker->Close();
}

}  // namespace

bool IsRecordFileName(std::string_view name) {
  return SameDosName(name, kLogName) || SameDosName(name, kMarkerName);
}

RecordNames FindRecordNamesIn(const std::vector<DirectoryEntry>& entries) {
  RecordNames names;
  for (const DirectoryEntry& entry : entries) {
    if (SameDosName(entry.name, kLogName))
      Prefer(entry.name, kLogName, &names.log, &names.log_exists);
    else if (SameDosName(entry.name, kMarkerName))
      Prefer(entry.name, kMarkerName, &names.marker, &names.marker_exists);
  }
  return names;
}

std::string FormatLogLine(const std::string& search_name,
                          const std::string& target_base, const DateTime& now) {
  return search_name + std::string(kLogCopiedTo) + target_base +
         std::string(kLogOn) + DateText(now, DatePattern::kSlashedDate) +
         std::string(kLogAt) + DateText(now, DatePattern::kClockTime);
}

std::uint64_t LogLineOffset(std::string_view tail, std::uint64_t file_size) {
  std::size_t mark = tail.find(kEndOfFileMark);
  if (mark == std::string_view::npos) return file_size;
  return file_size - tail.size() + mark;
}

RecordResult WriteLogLine(Clock& clock, Directory& directory,
                          RecordFiles& records, RecordNames& names,
                          const std::string& search_name,
                          const std::string& target_base) {
  DateTime now;
  SystemResult read = clock.ReadClock(&now);
  if (!read.ok()) return RecordFailed(Failed::kLogClock, read);
  if (!InSupportedRange(now)) {
    RecordResult out_of_range;
    out_of_range.failure = kIllegalFunctionCall;
    out_of_range.what = Failed::kLogClockRange;
    out_of_range.clock = now;
    return out_of_range;
  }
  // A log made just now (also one that another program removed since the
  // listing) needs its directory entry made durable too.
  bool was_empty = false;
  if (RecordResult logged = AddLogLine(
          records, names.log,
          FormatLogLine(search_name, target_base, now) + "\r\n", &was_empty))
    return logged;
  if (!names.log_exists || was_empty) {
    names.log_exists = true;
    SystemResult flushed = directory.SyncDirectory();
    if (!flushed.ok()) return RecordFailed(Failed::kDirectoryFlush, flushed);
  }
  return RecordResult{};
}

RecordResult RecreateMarker(Directory& directory, RecordFiles& records,
                            RecordNames& names) {
  SystemResult marked = EmptyMarker(records, names.marker);
  if (!marked.ok()) return RecordFailed(Failed::kMarker, marked, names.marker);
  // The marker may have been made just now, whether the listing found one
  // or not (another program may have removed it since): its directory
  // entry is made durable, once a run.
  names.marker_exists = true;
  SystemResult flushed = directory.SyncDirectory();
  if (!flushed.ok()) return RecordFailed(Failed::kDirectoryFlush, flushed);
  return RecordResult{};
}

}  // namespace kepstamp
