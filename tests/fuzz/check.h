// The invariant check of the fuzz targets: a broken invariant is a crash,
// which libFuzzer reports with the input that caused it.
#ifndef KEPSTAMP_TESTS_FUZZ_CHECK_H_
#define KEPSTAMP_TESTS_FUZZ_CHECK_H_

#include <cstdlib>

inline void Check(bool condition) {
  if (!condition) std::abort();
}

#endif  // KEPSTAMP_TESTS_FUZZ_CHECK_H_
