// The invariants of a whole run, checked from what the simulated machine
// saw: the files before and after, every call the program made and what it
// was answered, the console and the exit code. Every expectation comes from
// the fuzzer's own oracle (oracle.h), never from the program's rules.
//
//   1. Nothing outside the directory was opened, written or named; no link
//      was followed; no member's data, mode, owner or times changed.
//   2. No two members went to one target; no member was replaced by a copy;
//      every target made equals its member byte for byte, with its mode and
//      time; a member that changed while copied was tried three times in
//      all.
//   3. A log line was written only when every copy of its period succeeded,
//      after them, and says what the oracle gives for that name, period and
//      time, where the end-of-file rule puts it, in the log the listing
//      found; the marker was recreated only after a line; a day that closes
//      no period writes nothing but the catch-up.
//   4. The exit code, the report and the line on standard error are those
//      of the first failure (a held catch-up failure after today's work),
//      every failed copy is named on the console, nothing half-written or
//      unexpected is left, and a run that ends well prints nothing.
//   5. The catch-up never replaced an existing file, and made copies only
//      for members unchanged since the period end, under its name.
//   6. /P shows exactly the oracle's lines for the situation, and lists
//      each failure of the run that it could see without writing.
//   7. Every period end and member the oracle says is due was tried, in
//      order, made or its failure named; a period that failed stopped the
//      catch-up; each line due was written.
//   8. Every copy and record file the run made has its directory entry
//      flushed to disk before the run ends.
//   9. After a run whose catch-up failed, the next day's run is due to
//      make every period end the first was due to make and did not
//      record (and 1 to 8 hold for it).
//  10. With /K:n, a file was removed only by a copying run that made a copy
//      and failed nowhere, after its line and marker, and only when it is
//      an old copy of the set by every condition; /P lists exactly what
//      the run then removes.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/oracle.h"
#include "tests/fuzz/simulated_system.h"

namespace kepstamp::fuzz {

// One run: the files as they were, and the machine after the run.
struct RunRecord {
  const FileSystem& before;
  const SimulatedSystem& system;
  int exit_code;
};

// What the oracle expects of the run, worked out once for its checks.
oracle::Expectation ExpectationOf(const RunRecord& run);

void CheckRun(const RunRecord& run, const oracle::Expectation& expected);
// The next day's run after first, whose catch-up failed: it takes up every
// period end first did not record.
void CheckNextRunTakesUp(const RunRecord& first,
                         const oracle::Expectation& first_expected,
                         const oracle::Expectation& next_expected);
// preview is the same situation with /P added and nothing disturbed.
void CheckPreviewMatchesRun(const RunRecord& preview,
                            const oracle::Expectation& expected,
                            const RunRecord& run);

// A broken invariant: the report names it and the situation, then aborts,
// which libFuzzer and the replay both take for a failure.
void Expect(bool holds, int invariant, const std::string& what);
// The same, with the words made only when it is broken: for the checks
// made once a call, whose words would cost more than the check.
template <typename Words>
void ExpectThat(bool holds, int invariant, Words&& what) {
  if (!holds) Expect(false, invariant, what());
}
// How to describe the situation that runs, should a report need it: the
// words are made only then.
void SetSituationText(std::function<std::string()> describe);

// What an input exercised, in a few words each: the replay uses them to
// choose a small corpus that covers them all.
std::set<std::string>& Features();

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECKS_H_
