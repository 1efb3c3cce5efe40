// The parts of the whole-run check that have files of their own.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/oracle.h"
#include "tests/fuzz/whole_run_checks.h"

namespace kepstamp::fuzz {

// 7 and 4: what was due was tried and made or named; the first failure is
// the one reported.
void CheckCompleteness(const RunRecord& run,
                       const oracle::Expectation& expected);
// 8: every entry the run made is flushed.
void CheckFlushes(const RunRecord& run);
// 10: with /K:n, only the set's old copies are removed, by every condition,
// and only after a copying run that made a copy and failed nowhere.
void CheckOldCopies(const RunRecord& run, const oracle::Expectation& expected);
// 10: the preview's old copies, from the console's byte at on: their line
// as the oracle words it and, where the oracle cannot tell what the
// copying day removes, names each of which is an old copy's; answers
// where the lists after it start, whether it says a warning tells why none
// is removed, and the names it lists (none when the oracle words it all).
std::size_t CheckOldCopyLines(const RunRecord& preview,
                              const oracle::Expectation& expected,
                              std::size_t at, bool* warned,
                              std::optional<std::vector<std::string>>* listed);
// 10: the run that nothing disturbed removed exactly what its preview
// listed.
void CheckRemovalsAsPreviewed(
    const std::optional<std::vector<std::string>>& listed,
    const oracle::Expectation& expected, const RunRecord& run);
// The situations where faults hide, noted for the fuzzer to go on from.
void NoteWaypoints(const RunRecord& run, const oracle::Expectation& expected);
// The run the report of a broken invariant shows the calls of.
void SetRunChecked(const SimulatedSystem* system);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_
