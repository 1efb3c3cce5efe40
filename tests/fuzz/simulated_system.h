// A simulated machine for the whole-run fuzzer: an in-memory current
// directory, a few files outside it, a clock and a console behind the System
// interface, behaving as the POSIX platform layer is specified to behave (no
// link followed, record files that are links or have a second hard link
// refused, a copy whole or absent, a catch-up copy that never replaces a
// file, a member that changes while it is copied thrown away).
//
// It records every call the program makes, with the names it asked for and
// what it was answered, so that a run can be checked from outside the
// program's own logic. One call may be made to fail, a member may change
// while it is copied, and one file may appear, vanish or turn into a link
// at the first copy, as another process would do it.
//
// A new System method is answered by the doubles' base
// (tests/doubles/default_system.h); to be seen by the checks, it needs a
// line in Call and in CallName, its answer below, and, when it writes, a
// look in the checks of what it may write.
#ifndef KEPSTAMP_TESTS_FUZZ_SIMULATED_SYSTEM_H_
#define KEPSTAMP_TESTS_FUZZ_SIMULATED_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/what_failed.h"
#include "platform/system.h"
#include "tests/doubles/default_system.h"

namespace kepstamp::fuzz {

enum class NodeType {
  kRegular,
  kDirectory,
  kFifo,
  kSymlink,
  // A regular file whose inode cannot be read: listed without a type, it
  // is taken for a file, and every open of it fails.
  kDamaged,
};

struct Node {
  NodeType type = NodeType::kRegular;
  std::string data;        // a file's bytes, holes as zeros; a link's target
  bool has_holes = false;  // a sparse file
  unsigned mode = 0644;
  int owner = 0;
  int group = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  bool access_list = false;
  bool append_only = false;  // chattr +a
};

bool SameContent(const Node& a, const Node& b);  // everything but ctime

using NodeId = int;

// The current directory, in listing order, and the files outside it.
struct FileSystem {
  std::vector<Node> nodes;
  std::vector<std::pair<std::string, NodeId>> directory;
  std::map<std::string, NodeId> outside;  // by absolute path
  // As NTFS, exFAT or an SMB share: two names that differ only in the case
  // of ASCII letters are one entry, and a name given to a file that is
  // there in another case takes its place.
  bool case_blind = false;

  std::optional<NodeId> Find(std::string_view name) const;
  NodeId Add(Node node);
  // Gives the name to the node, in the name's place or at the listing's end.
  void Bind(const std::string& name, NodeId node);
  void Unbind(std::string_view name);
  int LinkCount(NodeId node) const;
};

// The calls of the System interface, by name; the record files' handles
// are named for what they serve: kWriteRecordLine the log's line (opened
// for it, and every primitive on it), kTruncateRecordFile the marker's cut,
// kReadRecordTail the history's read; kWriteConsole is the output's write
// and kConsoleFailureReason the words of a lost line.
enum class Call {
  kCommandText,
  kWriteConsole,
  kConsoleIsInteractive,
  kWaitForKey,
  kIgnoreInterrupts,
  kReadClock,
  kListDirectory,
  kTidyAbandonedCopies,
  kCopyFile,
  kModificationTime,
  kStartOfLocalDay,
  kSyncDirectory,
  kWriteRecordLine,
  kTruncateRecordFile,
  kConsoleFailureReason,
  kWriteDiagnostic,
  kCurrentPath,
  kMayWriteDirectory,
  kProbeFile,
  kReadRecordTail,
  kLookAtFile,
  kRemoveFile,
};

// The call's name, as above.
const char* CallName(Call call);

// One call of the program, as it was asked and answered.
struct Event {
  Call call = Call::kCommandText;
  std::string name;      // the file asked for; a copy's source
  std::string target;    // a copy's target
  std::string text;      // console text; the log line, as first written
  bool flushed = false;  // the log's line was flushed to disk after it
  CopyConditions conditions;
  CopyOutcome status = CopyOutcome::kCopied;  // a copy's, as answered
  // The failure number answered; for a copy not made, the number the run
  // reports for it.
  int failure = kNoFailure;
  std::string reason;              // the words of a failure
  Failed step = Failed::kUnnamed;  // the part of a record file that failed
  CopyStep copy_step = CopyStep::kWhole;  // the part of a copy that failed
  DateTime clock;                         // a clock reading, when it succeeded
  std::vector<DirectoryEntry> listing;    // what a listing answered
  bool injected = false;                  // the failure was the injected one
  bool replaced = false;                  // a copy took a name that was there
  Node copied;  // the member as a copy took it; the file a removal removed
  bool removed = false;  // a removal took the name away (target: its spelling)

  // A copy made for the catch-up: one that may not replace, or is bound
  // to the time the period closed.
  bool CatchUpCopy() const {
    return !conditions.replace_target || conditions.modified_before;
  }
};

// The one call that fails: the nth call of that kind (from 0) answers the
// failure number; a record line fails at the step given (its open, its
// write, or its flush); a console write fails from the nth on, as a full
// device does.
struct Injection {
  std::optional<Call> call;  // none: no call fails
  int nth = 0;
  int failure = kNoFailure;
  Failed step = Failed::kLogOpen;
};

// What another process does at the run's first copy.
struct Race {
  enum class Kind { kNone, kCreate, kRemove, kLink } kind = Kind::kNone;
  std::string name;
};

class SimulatedSystem final : public testing::DefaultSystem {
 public:
  // The situation.
  std::string command_text;
  DateTime clock;                // the first reading
  std::int64_t clock_step = 0;   // seconds from one reading to the next
  std::int64_t zone_offset = 0;  // local time minus UTC, in seconds
  // New York's rules of 1987 to 2006 in place of zone_offset: UTC-5, and
  // UTC-4 from 2:00 on the first Sunday of April to 2:00 on the last
  // Sunday of October, so that a day has 23 hours and another 25.
  bool daylight_saving = false;
  bool interactive = false;
  FileSystem files;
  Injection injection;
  std::string changing_member;  // rewritten while it is copied...
  int changes = 0;              // ...so many times
  Race race;

  // What happened.
  std::vector<Event> events;
  std::string console;
  std::string diagnostics;  // what went to standard error
  bool injection_hit = false;
  bool raced = false;  // the race changed the directory
  int changes_made = 0;
  // The names whose entries the run made or replaced since it last
  // flushed the directory to disk.
  std::set<std::string> entries_not_flushed;

  std::string CommandText() override;
  bool ConsoleIsInteractive() override;
  SystemResult WaitForKey() override;
  SystemResult IgnoreInterrupts() override;
  SystemResult ReadClock(DateTime* now) override;
  SystemResult ListDirectory(
      const std::function<bool(std::string_view)>& wanted,
      std::vector<DirectoryEntry>* entries) override;
  SystemResult TidyAbandonedCopies() override;
  // Batches of three: a run of a dozen entries makes several, and the
  // last one short.
  std::size_t PendingCopiesAtOnce() override { return 3; }
  CopyAnswer PrepareCopy(const std::string& source, const std::string& target,
                         const CopyConditions& conditions,
                         std::unique_ptr<PendingCopy>* pending) override;
  SystemResult ReadFileStamp(const std::string& name,
                             FileStamp* stamp) override;
  SystemResult LocalSeconds(const DateTime& local,
                            std::int64_t* seconds) override;
  SystemResult LocalTimeAt(std::int64_t seconds, DateTime* local) override;
  SystemResult SyncDirectory() override;
  // A record file's open and every call on its handle are one event: the
  // log's line (kWriteRecordLine), the marker's truncation
  // (kTruncateRecordFile) or the history's read (kReadRecordTail).
  SystemResult OpenRecordFile(const std::string& name, RecordUse use,
                              std::unique_ptr<RecordFile>* file) override;
  SystemResult WriteDiagnostic(std::string_view text) override;
  SystemResult CurrentPath(std::string* path) override;
  SystemResult MayWriteDirectory() override;
  SystemResult ProbeFile(const std::string& name, FileUse use,
                         FileProbe* probe) override;
  SystemResult LookAtFile(const std::string& name, FileLook* look) override;
  // Unlinks the name, never what a link names, only while it is the file
  // looked at and a regular file or a link, as the POSIX layer does.
  SystemResult RemoveFile(const std::string& name, const FileLook& looked,
                          bool* removed) override;

  // The local time a reading shows, in seconds since the epoch, and back;
  // a local time that the clocks skip is taken an hour later, one they
  // show twice is the first.
  std::int64_t Seconds(const DateTime& local) const;
  DateTime LocalTime(std::int64_t seconds) const;
  // The first second of a local date.
  std::int64_t MidnightOf(const DateTime& date) const;

 protected:
  LostOutput WriteOutput(std::string_view text) override;
  std::string ReasonForLostOutput(int code) override;

 private:
  class RecordHandle;

  // Records the call; answers the injected failure when it is this one.
  std::optional<int> Begin(Call call, Event event);
  // A copy made and waiting to take its name: the event of its making
  // learns how it ended.
  class SimulatedPendingCopy final : public PendingCopy {
   public:
    SimulatedPendingCopy(SimulatedSystem& system, std::size_t made, Node copy)
        : system_(system), made_(made), copy_(std::move(copy)) {}
    std::uint64_t Bytes() const override { return copy_.data.size(); }
    CopyAnswer Flush() override { return CopyCameTo(CopyOutcome::kPending); }
    CopyAnswer Finish() override { return system_.FinishCopy(made_, copy_); }

   private:
    SimulatedSystem& system_;
    std::size_t made_;  // its event
    Node copy_;
  };
  CopyAnswer FinishCopy(std::size_t made, const Node& copy);

  Event& Last() { return events.back(); }
  SystemResult Answer(int failure, std::string reason);
  std::int64_t Now() const;
  std::int64_t OffsetAt(std::int64_t utc) const;  // local minus UTC
  void RaceOnce();

  std::map<Call, int> calls_made_;
  int clock_readings_ = 0;
  bool race_run_ = false;
};

// True for a name of the current directory: no path, not "." or "..".
bool IsPlainName(std::string_view name);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_SIMULATED_SYSTEM_H_
