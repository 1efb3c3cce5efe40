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

// A line of a log, "NAME was Copied to BASE on ...", with Ctrl-Z marks
// before it left out: its name and base as it is and, for a line that is
// not UTF-8, as it reads in code page 437.
struct LoggedName {
  std::string name;
  std::string base;
};
struct LoggedLine {
  std::vector<LoggedName> readings;
};
// The lines of a log, a byte-order mark before the first left out.
std::vector<LoggedLine> LoggedLines(std::string_view log);
// The names of the sets they name, every reading's, each once in any case.
std::vector<std::string> SetNames(const std::vector<LoggedLine>& lines);

// Whether a day of some period gives a set of the log other than
// search_name copies of this base, in any case.
bool AnotherSetsBase(std::string_view base,
                     const std::vector<std::string>& logged,
                     std::string_view search_name);

// Whether the log names another set whose copies can take the set's names
// in some period, or the set itself in another period (a line of the set
// whose base has that period's form and not the run's): a day gives the
// one copies of a base that a day of the set's period gives it, in any
// case. Then no copy is removed at all.
bool LogSharesNames(const std::vector<LoggedLine>& lines,
                    std::string_view search_name, Period period);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_OLD_COPIES_H_
