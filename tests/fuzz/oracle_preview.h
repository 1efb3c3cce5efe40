// The oracle's preview: the lines /P shows before its problems, and its
// warnings; and what standard error says of a catch-up. Written from the
// README's description of each.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_

#include <optional>
#include <string>
#include <vector>

namespace kepstamp::fuzz::oracle {

struct Expectation;

// The lines before the problems.
std::string PreviewText(const Expectation& expected);
// The warnings after them, without their indent: a copying day with no
// member to copy, which the copying run still logs, as on DOS; the last
// missed period end, which has no line in the log.
std::vector<std::string> PreviewWarnings(const Expectation& expected);
// With /K:n, the start of the line of the old copies the copying day
// removes after its copies, which follows the lines above: "Old copies,
// keeping those of the N newest period ends:"; empty without /K:n.
std::string OldCopiesHead(const Expectation& expected);
// Its end when the README's words tell it from the plan alone: no day
// ever copies, the day copies nothing, or a copy is refused (the run then
// fails); none when the day removes old copies.
std::optional<std::string> OldCopiesKnownEnd(const Expectation& expected);
// With /C, the lines standard error holds of the catch-up, in order: the
// set's newest line that records nothing, then a reach of more than 31
// days back.
std::vector<std::string> CatchUpWarnings(const Expectation& expected);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_PREVIEW_H_
