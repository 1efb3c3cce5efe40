// What the copying run that a preview speaks of would do to the directory:
// whether it makes new names there, and each file it would read, replace or
// write, or refuse to copy. The preview's check looks at exactly these, so
// that it names what the run would fail on and looks at nothing else.
#ifndef KEPSTAMP_APP_FILES_TOUCHED_H_
#define KEPSTAMP_APP_FILES_TOUCHED_H_

#include <set>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "copyset/copy_plan.h"

namespace kepstamp {

enum class Touch {
  kRefused,  // a copy the plan refuses: a failed copy, with nothing to open
  kRead,     // a member the run copies, opened for reading
  kReplace,  // a file there under a copy's name, which the copy replaces
  kWrite,    // a record file there, opened for writing
};

struct TouchedFile {
  Touch touch = Touch::kRead;
  std::string name;  // the file; with kRefused, the member
  // With kRefused: the copy's name, and why the plan refuses it.
  std::string target;
  MemberDecision refusal = MemberDecision::kCopy;
};

struct FilesTouched {
  // New names in the directory: a copy, a catch-up copy, a record file.
  bool creates_files = false;
  // The copying day's members in plan order, then the catch-up's, each
  // member read once; then the record files that are there.
  std::vector<TouchedFile> files;
};

// Gathered as the preview goes: the copying day's members first, then each
// caught-up period's as it is planned (one at a time: the plans of a year of
// period ends are never held at once), then the record files that are
// there. Nothing at all when no day closes the period: no run ever writes
// then.
class TouchedFiles {
 public:
  explicit TouchedFiles(const RunState& state);
  void AddCatchUp(const CatchUpPlan& plan);
  FilesTouched Take();

 private:
  void Refused(const std::string& source, const std::string& target,
               MemberDecision refusal);
  void Read(const std::string& member);
  void Add(Touch touch, const std::string& name);

  const RunState& state_;
  bool any_ = false;
  FilesTouched touched_;
  // A tree, not a hash: the names are whoever may write the directory's.
  std::set<std::string> read_;
};

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FILES_TOUCHED_H_
