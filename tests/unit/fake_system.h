// An in-memory System for unit tests: it records what the program asked
// for and answers from what the test set up.
#ifndef KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_
#define KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "tests/doubles/default_system.h"

namespace kepstamp::testing {

inline std::int64_t DaysSinceEpoch(const DateTime& date) {
  // Days from 1970-01-01, for dates from 1970 on.
  static const int kBefore[12] = {0,   31,  59,  90,  120, 151,
                                  181, 212, 243, 273, 304, 334};
  std::int64_t days = 0;
  for (int year = 1970; year < date.year; ++year)
    days += (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
  days += kBefore[date.month - 1] + date.day - 1;
  const int y = date.year;
  if (date.month > 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ++days;
  return days;
}

// The fake's local time is New York's of 1987-2006: UTC-5, and UTC-4 from
// the first Sunday of April to the last Sunday of October, so that the rules
// meet a day of 23 hours and one of 25. Whether the clocks are ahead at the
// first second of a date (they change at 2:00).
inline bool SummerTimeAtMidnight(const DateTime& date) {
  // 1 January 1970 was a Thursday: day 0 has weekday 4 (0 = Sunday).
  auto weekday = [](int year, int month, int day) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    return static_cast<int>((DaysSinceEpoch(d) + 4) % 7);
  };
  if (date.month < 4 || date.month > 10) return false;
  if (date.month > 4 && date.month < 10) return true;
  if (date.month == 4) {
    const int first_sunday = 1 + (7 - weekday(date.year, 4, 1)) % 7;
    return date.day > first_sunday;
  }
  const int last_sunday = 31 - weekday(date.year, 10, 31);
  return date.day <= last_sunday;
}

// The first second of a local date of the fake's time zone, in seconds
// since the epoch.
inline std::int64_t LocalMidnight(const DateTime& date) {
  return DaysSinceEpoch(date) * 86400 +
         (SummerTimeAtMidnight(date) ? 4 : 5) * 3600;
}

// What the fake answers for one copy: when it is made (PrepareCopy), or,
// in finish_outcomes, when it is finished.
struct FakeCopy {
  CopyOutcome outcome = CopyOutcome::kCopied;
  int failure = kNoFailure;  // with kFailed
  std::string reason;
  CopyStep step = CopyStep::kWhole;  // with kFailed: the part that failed
};

inline FakeCopy FailedCopy(int failure, const std::string& reason,
                           CopyStep step = CopyStep::kWhole) {
  return FakeCopy{CopyOutcome::kFailed, failure, reason, step};
}

// The primitives of a record file's handle, for a fault to strike at.
enum class RecordCall {
  kOpen,
  kLock,
  kSize,
  kRead,
  kWrite,
  kTruncate,
  kFlush,
  kClose
};

// Every interface of the system, in one fake.
class FakeSystem : public DefaultSystem {
 public:
  std::string command_text;
  std::string console;      // everything written, whether it got out or not
  int console_failure = 0;  // what every console write answers
  std::string console_failure_reason;  // its words
  // The words every other failing call answers with.
  std::string failure_reason;
  int readings_before_failure = 0;  // clock readings that succeed first
  int listings_before_failure = 0;  // listings that succeed first
  std::string diagnostics;          // everything written to standard error
  std::string current_path = "/srv/accounts";  // empty: it cannot be read
  int path_reads = 0;
  std::string directory_refused;  // why the directory may not be written
  std::map<std::string, FileProbe> probes;            // by name; else as listed
  std::map<std::string, std::string> probe_failures;  // by name: the words
  std::vector<std::string> probed;  // the names looked at, in order
  bool interactive = false;
  int key_waits = 0;
  bool interrupts_ignored = false;
  int signals_failure = 0;  // what setting the run's signals answers
  DateTime clock{1995, 1, 31, 23, 58, 0, 3};
  int clock_failure = 0;         // what every clock reading answers
  int start_of_day_failure = 0;  // what placing a local day answers
  std::vector<DirectoryEntry> directory;
  int listing_failure = 0;
  int listings = 0;
  std::map<std::string, FakeCopy> copy_outcomes;    // by source; default ok
  std::map<std::string, FakeCopy> target_outcomes;  // by target, first
  // What flushing and finishing the copy to a target answer, by target;
  // default: flushed, and made.
  std::map<std::string, FakeCopy> flush_outcomes;
  std::map<std::string, FakeCopy> finish_outcomes;
  std::map<std::string, std::uint64_t> member_sizes;  // by source; default 0
  std::size_t pending_at_once = 64;  // what PendingCopiesAtOnce answers
  // Copies that may wait at once before a copy finds no file free (67).
  std::size_t files_for_pending = 1000;
  std::vector<std::string> calls;  // "copy A B", "log NAME", "marker NAME"
  // The steps of the copies, in order: "make TARGET", "flush TARGET",
  // "finish TARGET".
  std::vector<std::string> copy_steps;
  std::string logged_line;  // the line of the last log opened: its first write
  // The record files' content, by name: what the history reads, what the
  // log's line and its taking back write.
  std::map<std::string, std::string> record_contents;
  // The failure numbers that the first, second... such call on a handle of
  // the log, or of its history, answers; 0 or none: it succeeds. A failing
  // write takes half of its bytes first, as a full disk does.
  std::map<RecordCall, std::vector<int>> log_faults;
  std::map<RecordCall, std::vector<int>> history_faults;
  bool log_appends = false;  // the log is append-only
  bool no_locks = false;     // the file system has no locks
  // The primitives called on the record files' handles, each after its
  // use: "log open", "history lock shared of every byte", "marker cut to 0".
  std::vector<std::string> record_calls;
  int marker_failure = 0;                 // what opening the marker answers
  int record_read_failure = 0;            // what opening the history answers
  std::vector<std::string> read_records;  // the histories read, in order
  int directory_syncs = 0;
  int sync_failure = 0;  // what every directory flush answers
  // The looks at names, by name; a name the test did not describe is what
  // the listing shows, modified as `modified` says (else at 0), or absent.
  std::map<std::string, FileLook> looks;
  std::map<std::string, std::string> look_failures;     // by name: the words
  std::map<std::string, std::string> removal_failures;  // by name: the words
  std::vector<std::string> removed;                     // in order

  std::string CommandText() override { return command_text; }
  SystemResult WriteDiagnostic(std::string_view text) override {
    diagnostics += text;
    return Succeeded();
  }
  bool ConsoleIsInteractive() override { return interactive; }
  SystemResult WaitForKey() override {
    ++key_waits;
    return Succeeded();
  }
  SystemResult IgnoreInterrupts() override {
    interrupts_ignored = true;
    return Answer(signals_failure);
  }
  SystemResult ReadClock(DateTime* now) override {
    if (clock_failure != kNoFailure && readings_++ >= readings_before_failure)
      return Answer(clock_failure);
    *now = clock;
    return Succeeded();
  }

  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override {
    ++listings;
    for (const DirectoryEntry& entry : directory) {
      if (wanted(entry.name)) entries->push_back(entry);
    }
    if (listings <= listings_before_failure) return Succeeded();
    return Answer(listing_failure);
  }

  SystemResult TidyAbandonedCopies() override {
    calls.push_back("tidy");
    return Succeeded();
  }

  // When each file was last modified, by name; absent: it cannot be
  // looked at. Its size, by name; absent: empty.
  std::map<std::string, std::int64_t> modified;
  std::map<std::string, std::uint64_t> sizes;
  int stamp_reads = 0;
  SystemResult LocalSeconds(const DateTime& local,
                            std::int64_t* seconds) override {
    if (start_of_day_failure != kNoFailure) return Answer(start_of_day_failure);
    *seconds = LocalMidnight(local) + local.hour * 3600 + local.minute * 60 +
               local.second;
    return Succeeded();
  }
  SystemResult LocalTimeAt(std::int64_t seconds, DateTime* local) override {
    // The fake's zone in winter, which its tests of local times stay in.
    *local = UtcTime(seconds - 5 * 3600);
    return Succeeded();
  }
  SystemResult ReadFileStamp(const std::string& name,
                             FileStamp* stamp) override {
    ++stamp_reads;
    auto found = modified.find(name);
    if (found == modified.end())
      return FailedWith(kFileNotFound, "No such file or directory");
    stamp->modified = found->second;
    stamp->modified_nanoseconds = 0;
    auto size = sizes.find(name);
    stamp->size = size == sizes.end() ? 0 : size->second;
    return Succeeded();
  }

  std::size_t PendingCopiesAtOnce() override { return pending_at_once; }
  CopyAnswer PrepareCopy(const std::string& source, const std::string& target,
                         const CopyConditions& conditions,
                         std::unique_ptr<PendingCopy>* pending) override {
    calls.push_back((conditions.replace_target ? "copy " : "catch-up ") +
                    source + " " + target);
    copy_steps.push_back("make " + target);
    if (modified.count(source) != 0 &&
        !conditions.AllowModified(modified[source]))
      return CopyCameTo(CopyOutcome::kModifiedAfter);
    if (pending_copies_ >= files_for_pending)
      return CopyFailed(FailedWith(kTooManyFiles, "Too many open files"),
                        CopyStep::kMakeCopy);
    FakeCopy answer;
    auto by_target = target_outcomes.find(target);
    auto by_source = copy_outcomes.find(source);
    if (by_target != target_outcomes.end())
      answer = by_target->second;
    else if (by_source != copy_outcomes.end())
      answer = by_source->second;
    if (answer.outcome == CopyOutcome::kFailed)
      return CopyFailed(FailedWith(answer.failure, answer.reason), answer.step);
    if (answer.outcome != CopyOutcome::kCopied)
      return CopyCameTo(answer.outcome);
    *pending =
        std::make_unique<FakePendingCopy>(*this, target, member_sizes[source]);
    return CopyCameTo(CopyOutcome::kPending);
  }

  SystemResult SyncDirectory() override {
    ++directory_syncs;
    return Answer(sync_failure);
  }
  SystemResult CurrentPath(std::string* path) override {
    ++path_reads;
    if (current_path.empty())
      return FailedWith(kPathNotFound, "No such file or directory");
    *path = current_path;
    return Succeeded();
  }
  SystemResult MayWriteDirectory() override {
    if (directory_refused.empty()) return Succeeded();
    return FailedWith(kPathFileAccessError, directory_refused);
  }
  // A name the test did not describe is what the listing shows: a regular
  // file of one name that the run may use, or nothing.
  SystemResult ProbeFile(const std::string& name, FileUse,
                         FileProbe* probe) override {
    probed.push_back(name);
    *probe = FileProbe{};
    if (auto failed = probe_failures.find(name); failed != probe_failures.end())
      return FailedWith(kPathFileAccessError, failed->second);
    if (auto given = probes.find(name); given != probes.end()) {
      *probe = given->second;
      return Succeeded();
    }
    for (const DirectoryEntry& entry : directory) {
      if (entry.name != name) continue;
      probe->kind = entry.regular_file ? FileKind::kRegular : FileKind::kOther;
      probe->links = 1;
    }
    return Succeeded();
  }

  SystemResult LookAtFile(const std::string& name, FileLook* look) override {
    *look = FileLook{};
    if (auto failed = look_failures.find(name); failed != look_failures.end())
      return FailedWith(kDeviceIoError, failed->second);
    if (auto given = looks.find(name); given != looks.end()) {
      *look = given->second;
      return Succeeded();
    }
    for (const DirectoryEntry& entry : directory) {
      if (entry.name != name) continue;
      look->kind =
          entry.regular_file ? LookedKind::kRegular : LookedKind::kOther;
      if (auto time = modified.find(name); time != modified.end())
        look->modified = time->second;
    }
    return Succeeded();
  }
  // Removes the name from the listing, as the test looked at it.
  SystemResult RemoveFile(const std::string& name, const FileLook& looked,
                          bool* removed_now) override {
    *removed_now = false;
    if (auto failed = removal_failures.find(name);
        failed != removal_failures.end())
      return FailedWith(kPathFileAccessError, failed->second);
    FileLook now;
    if (!LookAtFile(name, &now).ok() || !SameFileLooked(now, looked))
      return Succeeded();
    removed.push_back(name);
    calls.push_back("remove " + name);
    for (auto entry = directory.begin(); entry != directory.end(); ++entry) {
      if (entry->name == name) {
        directory.erase(entry);
        break;
      }
    }
    looks.erase(name);
    *removed_now = true;
    return Succeeded();
  }

  SystemResult OpenRecordFile(const std::string& name, RecordUse use,
                              std::unique_ptr<RecordFile>* file) override {
    switch (use) {
      case RecordUse::kLog:
        calls.push_back("log " + name);
        break;
      case RecordUse::kMarker:
        calls.push_back("marker " + name);
        if (marker_failure != kNoFailure) return Answer(marker_failure);
        break;
      case RecordUse::kHistory:
        read_records.push_back(name);
        if (record_read_failure != kNoFailure)
          return Answer(record_read_failure);
        if (record_contents.count(name) == 0)
          return FailedWith(kFileNotFound, "No such file or directory");
        break;
    }
    if (int failure = Fault(use, RecordCall::kOpen, "open"))
      return Answer(failure);
    *file = std::make_unique<FakeRecordFile>(*this, record_contents[name], use);
    return Succeeded();
  }

 protected:
  LostOutput WriteOutput(std::string_view text) override {
    console += text;
    return LostOutput{console_failure, console_failure};
  }
  std::string ReasonForLostOutput(int) override {
    return console_failure_reason;
  }

 private:
  // A copy of the fake that waits: it holds one of the files for pending
  // copies until it is finished or given up.
  class FakePendingCopy final : public PendingCopy {
   public:
    FakePendingCopy(FakeSystem& system, std::string target, std::uint64_t bytes)
        : system_(system), target_(std::move(target)), bytes_(bytes) {
      ++system_.pending_copies_;
    }
    ~FakePendingCopy() override { --system_.pending_copies_; }
    std::uint64_t Bytes() const override { return bytes_; }
    CopyAnswer Flush() override {
      system_.copy_steps.push_back("flush " + target_);
      return Outcome(system_.flush_outcomes, CopyOutcome::kPending);
    }
    CopyAnswer Finish() override {
      system_.copy_steps.push_back("finish " + target_);
      return Outcome(system_.finish_outcomes, CopyOutcome::kCopied);
    }

   private:
    CopyAnswer Outcome(const std::map<std::string, FakeCopy>& outcomes,
                       CopyOutcome otherwise) const {
      auto found = outcomes.find(target_);
      if (found == outcomes.end()) return CopyCameTo(otherwise);
      if (found->second.outcome == CopyOutcome::kFailed)
        return CopyFailed(
            FailedWith(found->second.failure, found->second.reason),
            found->second.step);
      return CopyCameTo(found->second.outcome);
    }

    FakeSystem& system_;
    std::string target_;
    std::uint64_t bytes_;
  };

  // A record file of the fake: its content in record_contents; its calls
  // noted, and faulted as the test says.
  class FakeRecordFile final : public DefaultRecordFile {
   public:
    FakeRecordFile(FakeSystem& system, std::string& content, RecordUse use)
        : system_(system), content_(content), use_(use) {}

    SystemResult Lock(LockKind kind, ByteRange range, bool* locked) override {
      const bool whole = range.offset == 0 && range.length == kEveryByteOn;
      if (int failure = Fault(
              RecordCall::kLock,
              std::string("lock ") +
                  (kind == LockKind::kExclusive ? "exclusive" : "shared") +
                  (whole ? " of every byte" : " of a part")))
        return system_.Answer(failure);
      *locked = !system_.no_locks;
      return Succeeded();
    }
    SystemResult Size(std::uint64_t* size) override {
      if (int failure = Fault(RecordCall::kSize, "size"))
        return system_.Answer(failure);
      *size = content_.size();
      return Succeeded();
    }
    SystemResult ReadAt(std::uint64_t offset, std::size_t length,
                        std::string* data) override {
      if (int failure =
              Fault(RecordCall::kRead, "read " + std::to_string(length) +
                                           " at " + std::to_string(offset)))
        return system_.Answer(failure);
      if (offset + length > content_.size())
        return FailedWith(kDeviceIoError, "past the end");
      *data = content_.substr(static_cast<std::size_t>(offset), length);
      return Succeeded();
    }
    SystemResult WriteAt(std::uint64_t offset, std::string_view data) override {
      const int failure =
          Fault(RecordCall::kWrite, "write " + std::to_string(data.size()) +
                                        " at " + std::to_string(offset));
      if (use_ == RecordUse::kLog && !written_)
        system_.logged_line = std::string(data);
      written_ = true;
      const std::size_t at =
          Appends() ? content_.size() : static_cast<std::size_t>(offset);
      const std::string_view taken =
          failure != kNoFailure ? data.substr(0, data.size() / 2) : data;
      if (content_.size() < at + taken.size())
        content_.resize(at + taken.size());
      content_.replace(at, taken.size(), taken);
      if (failure != kNoFailure) return system_.Answer(failure);
      return Succeeded();
    }
    SystemResult Truncate(std::uint64_t length) override {
      if (int failure =
              Fault(RecordCall::kTruncate, "cut to " + std::to_string(length)))
        return system_.Answer(failure);
      if (Appends())
        return FailedWith(kPathFileAccessError, "Operation not permitted");
      content_.resize(static_cast<std::size_t>(length));
      return Succeeded();
    }
    SystemResult Flush() override {
      if (int failure = Fault(RecordCall::kFlush, "flush"))
        return system_.Answer(failure);
      return Succeeded();
    }
    SystemResult Close() override {
      if (int failure = Fault(RecordCall::kClose, "close"))
        return system_.Answer(failure);
      return Succeeded();
    }
    bool Appends() const override {
      return use_ == RecordUse::kLog && system_.log_appends;
    }

   private:
    int Fault(RecordCall call, const std::string& what) {
      return system_.Fault(use_, call, what);
    }

    FakeSystem& system_;
    std::string& content_;
    RecordUse use_;
    bool written_ = false;  // a later write puts back what the line took
  };

  // Notes the call on a record file of that use, and answers its fault; 0
  // for none.
  int Fault(RecordUse use, RecordCall call, const std::string& what) {
    static const char* const kUses[] = {"log", "marker", "history"};
    record_calls.push_back(std::string(kUses[static_cast<int>(use)]) + " " +
                           what);
    if (use == RecordUse::kMarker) return kNoFailure;
    const std::vector<int>& faults =
        (use == RecordUse::kLog ? log_faults : history_faults)[call];
    const std::size_t nth = calls_made_[{use, call}]++;
    return nth < faults.size() ? faults[nth] : kNoFailure;
  }

  SystemResult Answer(int failure) {
    if (failure == kNoFailure) return Succeeded();
    return FailedWith(failure, failure_reason);
  }
  int readings_ = 0;
  std::map<std::pair<RecordUse, RecordCall>, std::size_t> calls_made_;
  std::size_t pending_copies_ = 0;  // copies made and not yet finished
};

inline DirectoryEntry RegularFile(const std::string& name) {
  DirectoryEntry entry;
  entry.name = name;
  entry.regular_file = true;
  return entry;
}

// A listing of regular files of these names, in this order.
inline std::vector<DirectoryEntry> Listing(
    const std::vector<std::string>& names) {
  std::vector<DirectoryEntry> listing;
  for (const std::string& name : names) listing.push_back(RegularFile(name));
  return listing;
}

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_UNIT_FAKE_SYSTEM_H_
