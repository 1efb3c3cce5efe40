// The oracle's preview: the lines /P shows before its problems, written
// from the README's description of each.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_

#include <string>
#include <vector>

namespace kepstamp::fuzz::oracle {

struct Expectation;

// The lines before the problems.
std::string PreviewText(const Expectation& expected);
// The warnings after them, without their indent: a copying day with no
// member to copy, which the copying run still logs, as on DOS.
std::vector<std::string> PreviewWarnings(const Expectation& expected);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
