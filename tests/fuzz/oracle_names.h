// The oracle's names, written plainly from the README: how a set name is
// checked and cut into characters, the three forms of the copies' base
// names, which files are members and which are copied, and the name each
// copy gets. Names are case-blind for the ASCII letters and for the
// letters beyond ASCII that the situations' names hold (Ä, Ö, Ü, É).
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_NAMES_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/oracle_calendar.h"

namespace kepstamp::fuzz::oracle {

// Ignoring case, of those letters.
bool SameName(std::string_view a, std::string_view b);
// Those letters upper-cased, every other byte as it is.
std::string Upper(std::string_view text);

// A name that is valid UTF-8 (a surrogate's three bytes included, as a
// Windows name carries one) in its characters; any other name byte by
// byte.
std::vector<std::string> Characters(std::string_view name);

// The base of the copies of one day: "SALE0195", "SAL2395w", "SS013195";
// empty for no period.
std::string TargetBase(std::string_view search_name, Period period,
                       const Day& day);

// Whether a base has the form of the set's bases for the period on some
// day: its first characters as the name gives them (in any case), then
// "mmyy", the week number, "yy" and "w", or "mmddyy" in digits.
bool HasBaseForm(std::string_view base, std::string_view search_name,
                 Period period);

// "01/31/95", "11:58 PM".
std::string SlashedDate(const DateTime& when);
std::string ClockTime(const DateTime& when);

// A file of the set: its name up to the first "." (all of it when it has
// none) is the set name, in any case.
bool IsMember(std::string_view name, std::string_view search_name);
// The extension starts with three digits, or is USE or LOG in any case.
bool IsCopied(std::string_view member);
// The base, ".", and the member's extension: its last three characters,
// or the whole extension when it is longer.
std::string TargetName(std::string_view base, std::string_view member);

bool IsLogName(std::string_view name);     // Kepstamp.log in any case
bool IsMarkerName(std::string_view name);  // Kepstamp.run in any case

// Why the set name makes the run fail before the directory is read: 64
// for an empty name, one longer than eight characters or one holding a
// control character or one of " + , ; < = > [ ] | : * ? \, 68 for a drive
// letter in front of a name that is fine otherwise; 0 for a good name.
int SetNameFailure(std::string_view search_name);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_NAMES_H_
