// What the checks of a whole run read from its calls: which were copies,
// which were made or failed for good, which console lines refuse a copy,
// the clock reading a line was made with, and what another process did
// meanwhile. Shared by the check files; none of it asks the program.
#ifndef KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EVENTS_H_
#define KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EVENTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/simulated_system.h"
#include "tests/fuzz/whole_run_checks.h"

namespace kepstamp::fuzz {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitListed = 1;  // a preview listed problems or warnings
inline constexpr int kExitFailure = 255;

std::string Quoted(std::string_view name);
bool StartsWith(std::string_view text, std::string_view start);
bool EndsWith(std::string_view text, std::string_view end);

bool IsCopy(const Event& event);
// A copy now under its target's name.
bool Made(const Event& event);
// A call that may change the directory.
bool Writes(const Event& event);
// A copy not made for an outcome its conditions ask for: a target there
// that may not be replaced, a member changed after the period end.
bool AskedFor(const Event& event);
// A copy that failed for good: no outcome its conditions ask for, and no
// change while it was copied that the next call tries again.
bool FailedForGood(const std::vector<Event>& events, std::size_t i);
// The next call tries the same copy again after a change while copied.
bool TriedAgain(const std::vector<Event>& events, std::size_t i);

// A log line that was written whole and nothing after it failed; a line
// event holds the text only once it was written.
bool LineWritten(const Event& event);
// Whether the log of that name was append-only before the run, and with an
// end-of-file mark among its last 128 bytes, where no line can go.
bool AppendOnly(const RunRecord& run, std::string_view name);
bool AppendOnlyWithMark(const RunRecord& run, std::string_view name);

// The words of the two refusals, and whether a console line is one.
std::vector<std::string> RefusalReasons();
bool IsRefusalLine(const Event& event);

// The clock reading before the call at: none when that reading failed.
std::optional<DateTime> ReadingBefore(const std::vector<Event>& events,
                                      std::size_t at);

// What another process did: the name the race changed, and the member
// that was rewritten while it was copied.
bool Raced(const RunRecord& run, std::string_view name);
std::optional<NodeId> BeforeRace(const RunRecord& run, std::string_view name);
std::optional<NodeId> Rewritten(const RunRecord& run);
// The names of the directory before the run spelt like this one, in any
// case, but for the raced one.
std::vector<std::string> SpellingsBefore(const RunRecord& run,
                                         std::string_view name);

// The calls of a run, one a line, for the report of a broken invariant.
std::string CallsOf(const SimulatedSystem& system);

}  // namespace kepstamp::fuzz

#endif  // KEPSTAMP_TESTS_FUZZ_WHOLE_RUN_EVENTS_H_
