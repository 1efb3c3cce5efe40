// The invariants of a whole run, checked from what the simulated machine
// saw: the files before and after, every call the program made and what it
// was answered, the console and the exit code. The checks use the
// program's pure naming rules (target bases, target names, the log line,
// the failure report) for what is expected, but never its plan: they look
// at what happened to the files.
//
//   1. Nothing outside the directory was opened, written or named; no link
//      was followed; no member's data, mode, owner or times changed.
//   2. No two members went to one target; no member was replaced by a copy;
//      every target made equals its member byte for byte, with its mode and
//      time; a member that changed while copied was tried three times in
//      all; a run that ended well copied every qualifying member.
//   3. A log line was written only when every copy of its period succeeded,
//      after them, and says what the rules give for that name, period and
//      time, where the end-of-file rule puts it, in the log the listing
//      found; the marker was recreated only after a line; a day that closes
//      no period writes nothing but the catch-up; a failed catch-up is
//      reported after today's copies and line.
//   4. Exit 255 exactly when a failure was reported, the report's address is
//      that of a failure that happened, every failed copy is named on the
//      console, nothing half-written or unexpected is left, and a run that
//      ends well prints nothing.
//   5. The catch-up never replaced an existing file, and made copies only
//      for members unchanged since the period end, under its name.
//   6. /P on the same situation names exactly the copies, refusals and log
//      line that the run makes.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_

#include <set>
#include <string>

#include "tests/fuzz/simulated_system.h"

namespace kepstamp::fuzz {

// One run: the files as they were, and the machine after the run.
struct RunRecord {
  const FileSystem& before;
  const SimulatedSystem& system;
  int exit_code;
};

void CheckRun(const RunRecord& run);
// preview is the same situation with /P added and nothing disturbed.
void CheckPreviewMatchesRun(const RunRecord& preview, const RunRecord& run);

// A broken invariant: the report names it and the situation, then aborts,
// which libFuzzer and the replay both take for a failure.
void Expect(bool holds, int invariant, const std::string& what);
// The situation the reports describe, while it runs.
void SetSituationText(const std::string* text);

// What an input exercised, in a few words each: the replay uses them to
// choose a small corpus that covers them all.
std::set<std::string>& Features();

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_
