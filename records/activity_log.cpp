// The activity log line and the run marker.
#include "records/activity_log.h"

#include "calendar/calendar_rules.h"
#include "calendar/date_text.h"
#include "copyset/dos_name.h"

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

Failure FindRecordNames(System& system, RecordNames& names) {
  DirectoryListing listing = system.ListDirectory([](std::string_view name) {
    return SameDosName(name, kLogName) || SameDosName(name, kMarkerName);
  });
  if (listing.failure_number != kNoFailure)
    return Failure{listing.failure_number, kPointLogOpen};
  for (const DirectoryEntry& entry : listing.entries) {
    if (SameDosName(entry.name, kLogName))
      Prefer(entry.name, kLogName, &names.log, &names.log_exists);
    else
      Prefer(entry.name, kMarkerName, &names.marker, &names.marker_exists);
  }
  return Failure{};
}

std::uint32_t PointFor(RecordStage stage) {
  switch (stage) {
    case RecordStage::kOpen:
      return kPointLogOpen;
    case RecordStage::kWrite:
      return kPointLogWrite;
    default:
      return kPointLogClose;
  }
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

Failure WriteActivityLog(System& system, const std::string& search_name,
                         const std::string& target_base) {
  DateTime now = system.ReadClock();
  if (!InSupportedRange(now))
    return Failure{kIllegalFunctionCall, kPointLogClock};
  RecordNames names;
  if (Failure failure = FindRecordNames(system, names)) return failure;

  RecordOutcome logged = system.WriteRecordLine(
      names.log, FormatLogLine(search_name, target_base, now) + "\r\n",
      kEndMarkWindow, &LogLineOffset);
  if (logged.failure_number != kNoFailure)
    return Failure{logged.failure_number, PointFor(logged.failed_stage)};

  RecordOutcome marked = system.TruncateRecordFile(names.marker);
  if (marked.failure_number != kNoFailure)
    return Failure{marked.failure_number, kPointMarker};

  // A record file made just now needs its directory entry made durable too.
  if (!names.log_exists || !names.marker_exists) {
    int sync_failure = system.SyncDirectory();
    if (sync_failure != kNoFailure)
      return Failure{sync_failure, kPointDirectorySync};
  }
  return Failure{};
}

}  // namespace kepstamp
