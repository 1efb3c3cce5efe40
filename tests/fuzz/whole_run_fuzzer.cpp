// Fuzzes the whole program: each input is a situation on a simulated
// machine, run as a preview and as it is, with every invariant checked.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/whole_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  kepstamp::fuzz::RunWholeRunInput(data, size);
  return 0;
}
