// One input of the whole-run fuzzer: the situation it decodes to is run
// twice, once as a preview (/P added, nothing disturbed) and once as it
// is, and every invariant is checked on both and between them.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace kepstamp::fuzz {

// A broken invariant aborts, with a report that names the input by label
// (none under libFuzzer, which keeps the input itself).
void RunWholeRunInput(const std::uint8_t* data, std::size_t size,
                      const std::string& label = "");

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_H_
