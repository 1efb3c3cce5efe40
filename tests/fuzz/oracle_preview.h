// The oracle's preview: the lines /P shows before its problems, written
// from the README's description of each.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_

#include <string>

namespace kepstamp::fuzz::oracle {

struct Expectation;

std::string PreviewText(const Expectation& expected);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
