// What the copying run that a preview speaks of would do to the directory:
// whether it makes new names there, and each file it would read, replace or
// write, or refuse to copy. The preview's check looks at exactly these, so
// that it names what the run would fail on and looks at nothing else.
#ifndef KEPSTAMP_APP_FILES_TOUCHED_H_
#define KEPSTAMP_APP_FILES_TOUCHED_H_

#include <string>
#include <vector>

#include "app/run_state.h"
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
  // Whether the run first opens the record files after today's copies,
  // which may replace a name that a record file also has: not when a
  // caught-up period's line is written before them.
  bool records_after_todays_copies = true;
  // The copying day's members in plan order, each followed by its copy's
  // name, then the catch-up's, each member read once; then the record
  // files that are there.
  std::vector<TouchedFile> files;
};

// Nothing at all when no day closes the period: no run ever writes then.
FilesTouched FilesTheRunTouches(const RunState& state);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_FILES_TOUCHED_H_
