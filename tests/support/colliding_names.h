// Names built to collide in the standard library's 64-bit string hash,
// whose seed is fixed and whose steps can be undone: what a user who may
// create files in a data directory could make to slow every run that
// hashes names. For the end-to-end test and the benchmark.
#ifndef KEPSTAMP_TESTS_SUPPORT_COLLIDING_NAMES_H_
#define KEPSTAMP_TESTS_SUPPORT_COLLIDING_NAMES_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kepstamp::testing {

// The multiplier of the standard library's 64-bit string hash, and its
// inverse modulo 2^64, by which its steps are undone.
constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;

inline std::uint64_t Inverse(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // Newton's iteration, five steps for 64 bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}

inline std::uint64_t ShiftMix(std::uint64_t v) { return v ^ (v >> 47); }

inline std::uint64_t Load(const char* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Names "SALES.X<counter>" of 16 bytes, then 8 bytes solved so that the
// hash's state after them is the same for every name: the hash of a name of
// 24 bytes depends on nothing else, so all of them collide.
inline std::vector<std::string> CollidingNames(int count) {
  const std::uint64_t inverse = Inverse(kMultiplier);
  const std::uint64_t seed = 0xc70f6907ULL;
  const std::uint64_t wanted_state = 0x0123456789abcdefULL;
  std::vector<std::string> names;
  for (std::uint64_t counter = 0; static_cast<int>(names.size()) < count;
       ++counter) {
    char prefix[17];
    std::snprintf(prefix, sizeof prefix, "SALES.X%09llu",
                  static_cast<unsigned long long>(counter));
    std::uint64_t state = seed ^ (24 * kMultiplier);
    for (int block = 0; block < 2; ++block) {
      state ^= ShiftMix(Load(prefix + 8 * block) * kMultiplier) * kMultiplier;
      state *= kMultiplier;
    }
    // The last block's data must turn this state into the one wanted.
    const std::uint64_t data = (wanted_state * inverse) ^ state;
    const std::uint64_t block = ShiftMix(data * inverse) * inverse;
    char solved[8];
    std::memcpy(solved, &block, sizeof solved);
    // A file name holds no NUL and no slash.
    if (std::any_of(solved, solved + 8,
                    [](char c) { return c == '\0' || c == '/'; }))
      continue;
    names.push_back(std::string(prefix, 16) + std::string(solved, 8));
  }
  return names;
}

// As many ordinary names of the same form, for the run to compare with.
inline std::vector<std::string> OrdinaryNames(int count) {
  std::mt19937_64 random(20261225);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "SALES.X%09d%08llx", i,
                  static_cast<unsigned long long>(random() & 0xffffffffULL));
    names.push_back(name);
  }
  return names;
}

}  // namespace kepstamp::testing

#endif  // KEPSTAMP_TESTS_SUPPORT_COLLIDING_NAMES_H_
