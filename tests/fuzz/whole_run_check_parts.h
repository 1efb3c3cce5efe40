// The parts of the whole-run check that have files of their own.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_

#include "tests/fuzz/oracle.h"
#include "tests/fuzz/whole_run_checks.h"

namespace kepstamp::fuzz {

// 7 and 4: what was due was tried and made or named; the first failure is
// the one reported.
void CheckCompleteness(const RunRecord& run,
                       const oracle::Expectation& expected);
// 8: every entry the run made is flushed.
void CheckFlushes(const RunRecord& run);
// The situations where faults hide, noted for the fuzzer to go on from.
void NoteWaypoints(const RunRecord& run, const oracle::Expectation& expected);
// The run the report of a broken invariant shows the calls of.
void SetRunChecked(const SimulatedSystem* system);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_CHECK_PARTS_H_
