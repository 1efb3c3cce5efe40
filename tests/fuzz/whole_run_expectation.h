// The oracle's expectation of a run (ExpectationOf, declared with the
// checks), from the situation before it and the answers the machine gave
// (the first clock reading, a log that could not be read, a member whose
// time could not be read); and which missed period end a copy is for.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EXPECTATION_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EXPECTATION_H_

#include "tests/fuzz/oracle.h"
#include "tests/fuzz/whole_run_checks.h"

namespace kepstamp::fuzz {

// The caught-up period end a catch-up copy is bound to, by the time it
// must not have been modified after: its index in expected.missed.
std::optional<std::size_t> MissedEndOf(const oracle::Expectation& expected,
                                       const Event& copy);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EXPECTATION_H_
