// What the copying run that a preview speaks of would do to the directory:
// whether it makes new names there, and each file it would read, replace,
// make or write, or refuse to copy. The preview's check looks at exactly these,
// so that it names what the run would fail on and looks at nothing else.
#ifndef KEPSTAMP_APP_FILES_TOUCHED_H_
#define KEPSTAMP_APP_FILES_TOUCHED_H_

#include <cstddef>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "copyset/catch_up.h"
#include "copyset/copy_plan.h"

namespace kepstamp {

enum class Touch {
  kRefused,    // a copy the plan refuses: a failed copy, with nothing to open
  kRead,       // a member the run copies, opened for reading
  kReplace,    // a file there under a copy's name, which the copy replaces
  kCreate,     // a copy's name that is not there, which the copy makes
  kReadWrite,  // the log, there: opened for reading and writing
  kWrite,      // the marker, there: opened for writing only
};

// Where the files of a part stand in the run, which decides the names that
// a copy has replaced by the time a record file is opened: the caught-up
// periods' copies come first, each period's line after its own; then
// today's copies; the marker after the last line.
enum class RunPart {
  kTodaysCopies,
  kCaughtUpPeriod,         // with no line of its own
  kCaughtUpPeriodAndLine,  // whose line, the run's first, opens the log
  kRecordFiles,
};

struct TouchedFile {
  Touch touch = Touch::kRead;
  std::string name;  // the file; with kRefused, the member
  // With kRefused: the copy's name, and why the plan refuses it.
  std::string target;
  MemberDecision refusal = MemberDecision::kCopy;
};

// The files, gathered part by part in the order the list shows them: the
// copying day's members in plan order, each followed by its copy's name,
// then each caught-up period's, each member read once; then the record
// files that are there. A preview looks
// at each part as it shows it, and so holds one part's files at a time,
// never those of every period at once.
class FilesTheRunTouches {
 public:
  // Nothing at all when no day closes the period: no run ever writes then.
  explicit FilesTheRunTouches(const RunState& state);

  void AddCopyingDay();
  void AddCatchUp(const CatchUpPlan& plan);
  // Those there are written; those not there are made.
  void AddRecordFiles();

  // New names in the directory, so far: a copy, a catch-up copy, a record
  // file.
  bool creates_files() const { return creates_files_; }
  // The part last added.
  RunPart part() const { return part_; }
  // The files added since the last call, in their order.
  std::vector<TouchedFile> TakeFiles();

 private:
  void Refused(const std::string& source, const std::string& target,
               MemberDecision refusal);
  // The member at that place of the plans, read once.
  void Read(std::size_t member, const std::string& name);
  void Add(Touch touch, const std::string& name);

  const RunState& state_;
  const bool touches_ = false;
  bool creates_files_ = false;
  RunPart part_ = RunPart::kTodaysCopies;
  std::vector<TouchedFile> files_;
  // A member copied for today and for a caught-up period is opened by
  // both, and is looked at once: by its place in the plans, which is one
  // place in all of them.
  std::vector<bool> read_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FILES_TOUCHED_H_
