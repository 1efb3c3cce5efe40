// Fuzzes the whole program: each input is a situation on a simulated
// machine, run as a preview and as it is, with every invariant checked.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/whole_run.h"
#include "tests/fuzz/whole_run_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  kepstamp::fuzz::RunWholeRunInput(data, size);
  // What the input exercised is for the replay: kept past the input, its
  // memory would look like a leak, and libFuzzer would run each input
  // again to look for one.
  kepstamp::fuzz::Features().clear();
  return 0;
}
