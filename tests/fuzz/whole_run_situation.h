// Turns a fuzz input into a whole situation on the simulated machine: a
// command line, a date and time, a directory of members and other files,
// and perhaps a failing call, a member that changes while it is copied or
// another process at work.
//
// Names come from a small alphabet so that they collide often: case twins,
// names that are another member's target, the special extensions in any
// case, record files in any case, blanks, UTF-8 and invalid bytes. No name
// holds "\", ">" or ":", so that the console lines that name files can be
// read back without doubt.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_SITUATION_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_SITUATION_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/simulated_system.h"

namespace kepstamp::fuzz {

// The situation, ready to run: the returned system has not been called yet.
SimulatedSystem DecodeSituation(const std::uint8_t* data, std::size_t size);

// The situation in words, for the report of a broken invariant.
std::string DescribeSituation(const SimulatedSystem& system);

// A name with its control and non-ASCII bytes written as \xHH.
std::string Escaped(std::string_view text);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_SITUATION_H_
