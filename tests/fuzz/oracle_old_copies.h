// The oracle's old copies of /K:n, written plainly from the README: which
// period end a file's whole name is a copy of, the sets a log names, and
// whether a name could be another set's copy. A walk over the days of a
// year, not a reading of the name's digits, so that it shares no way of
// working with the program's rule.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_OLD_COPIES_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_OLD_COPIES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/oracle_calendar.h"

namespace kepstamp::fuzz::oracle {

// The period end whose copy the whole name is: a dot, an extension a
// member's copy can have (IsCopied), no member of the set, and a base that
// is, in any case, the base of a day that closes the period, the latest
// such day not after today in the latest year ending in the base's two
// digits, when that year is at most 50 years back.
std::optional<Day> CopyDay(std::string_view name, std::string_view search_name,
                           Period period, const Day& today);

// The names of the sets a log's lines name, "NAME was Copied to BASE on
// ...", with Ctrl-Z marks before a line and a byte-order mark before the
// first left out, as the lines spell them and, for a line that is not
// UTF-8, as it reads in code page 437.
std::vector<std::string> LoggedSets(std::string_view log);

// Whether a day of some period gives a set of the log other than
// search_name copies of this base, in any case.
bool AnotherSetsBase(std::string_view base,
                     const std::vector<std::string>& logged,
                     std::string_view search_name);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_OLD_COPIES_H_
