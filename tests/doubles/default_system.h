// Every interface of the system at once, each call with an answer that
// changes nothing: the one base of the test doubles (the unit tests' fake,
// the whole-run fuzzer's simulated machine). Each double overrides what it
// models; a new method of the system needs its answer here, and in a double
// only when that double has something to say of it.
#ifndef KEPSTAMP_TESTS_DOUBLES_DEFAULT_SYSTEM_H_
#define KEPSTAMP_TESTS_DOUBLES_DEFAULT_SYSTEM_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace kepstamp::testing {

// A record file that takes every write and keeps nothing: the one base of
// the doubles' record files, so that a new primitive needs its answer here.
class DefaultRecordFile : public RecordFile {
 public:
  SystemResult Lock(LockKind, ByteRange, bool* locked) override {
    *locked = true;
    return Succeeded();
  }
  SystemResult Size(std::uint64_t* size) override {
    *size = 0;
    return Succeeded();
  }
  SystemResult ReadAt(std::uint64_t, std::size_t length,
                      std::string* data) override {
    if (length != 0) return FailedWith(kDeviceIoError, "past the end");
    data->clear();
    return Succeeded();
  }
  SystemResult WriteAt(std::uint64_t, std::string_view) override {
    return Succeeded();
  }
  SystemResult Truncate(std::uint64_t) override { return Succeeded(); }
  SystemResult Flush() override { return Succeeded(); }
  SystemResult Close() override { return Succeeded(); }
  bool Appends() const override { return false; }
};

class DefaultSystem : public Process,
                      public Console,
                      public Clock,
                      public Directory,
                      public Copier,
                      public RecordFiles {
 public:
  // The run is handed this one double for each of its interfaces.
  operator System() { return System{*this, *this, *this, *this, *this, *this}; }

  // Process: no arguments; the signals are set.
  std::string CommandText() override { return {}; }
  SystemResult IgnoreInterrupts() override { return Succeeded(); }

  // Console: every line is written, nobody is at the console.
  SystemResult WriteDiagnostic(std::string_view) override {
    return Succeeded();
  }
  bool ConsoleIsInteractive() override { return false; }
  SystemResult WaitForKey() override { return Succeeded(); }

  // Clock: a month end at 11:58 PM, in a time zone of UTC.
  SystemResult ReadClock(DateTime* now) override {
    *now = DateTime{1995, 1, 31, 23, 58, 0, 3};
    return Succeeded();
  }
  SystemResult LocalSeconds(const DateTime& local,
                            std::int64_t* seconds) override {
    *seconds = UtcDays(local) * 86400 + local.hour * 3600 + local.minute * 60 +
               local.second;
    return Succeeded();
  }
  SystemResult LocalTimeAt(std::int64_t seconds, DateTime* local) override {
    *local = UtcTime(seconds);
    return Succeeded();
  }

  // Directory: empty, writable, its path known, nothing to remove.
  SystemResult ListDirectory(const std::function<bool(std::string_view)>&,
                             std::vector<DirectoryEntry>*) override {
    return Succeeded();
  }
  SystemResult ReadFileStamp(const std::string&, FileStamp*) override {
    return FailedWith(kFileNotFound, "No such file or directory");
  }
  SystemResult SyncDirectory() override { return Succeeded(); }
  SystemResult CurrentPath(std::string* path) override {
    *path = "/srv/accounts";
    return Succeeded();
  }
  SystemResult MayWriteDirectory() override { return Succeeded(); }
  SystemResult ProbeFile(const std::string&, FileUse,
                         FileProbe* probe) override {
    *probe = FileProbe{};
    return Succeeded();
  }
  SystemResult LookAtFile(const std::string&, FileLook* look) override {
    *look = FileLook{};
    return Succeeded();
  }
  SystemResult RemoveFile(const std::string&, const FileLook&,
                          bool* removed) override {
    *removed = false;
    return Succeeded();
  }

  // Copier: nothing to tidy, every copy made whole at once.
  SystemResult TidyAbandonedCopies() override { return Succeeded(); }
  std::size_t PendingCopiesAtOnce() override { return 1; }
  CopyAnswer PrepareCopy(const std::string&, const std::string&,
                         const CopyConditions&,
                         std::unique_ptr<PendingCopy>*) override {
    return CopyCameTo(CopyOutcome::kCopied);
  }

  // Record files: a log and a marker that take every write and keep
  // nothing; no log to read.
  SystemResult OpenRecordFile(const std::string&, RecordUse use,
                              std::unique_ptr<RecordFile>* file) override {
    if (use == RecordUse::kHistory)
      return FailedWith(kFileNotFound, "No such file or directory");
    *file = std::make_unique<DefaultRecordFile>();
    return Succeeded();
  }

 protected:
  // Console: every line gets out.
  LostOutput WriteOutput(std::string_view) override { return LostOutput{}; }
  std::string ReasonForLostOutput(int) override { return {}; }

 public:
  // Days from 1 January 1970 on the Gregorian calendar.
  static std::int64_t UtcDays(const DateTime& date) {
    const int year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
  }
  // The UTC date and time of a second since the epoch, its weekday too.
  static DateTime UtcTime(std::int64_t seconds) {
    const std::int64_t days =
        (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const std::int64_t of_day = seconds - days * 86400;
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t day_of_era = z - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 -
         day_of_era / 146096) /
        365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;
    DateTime time;
    time.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    time.month =
        static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    time.year =
        static_cast<int>(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(of_day / 3600);
    time.minute = static_cast<int>(of_day / 60 % 60);
    time.second = static_cast<int>(of_day % 60);
    // 1 January 1970 was a Thursday, weekday 5 counting Sunday as 1.
    time.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
    return time;
  }
};

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_DOUBLES_DEFAULT_SYSTEM_H_
