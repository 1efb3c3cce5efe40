// The oracle's activity log, written plainly from the README: the line a
// copying run adds, where it goes in a log that may end in DOS end-of-file
// marks, and what the log tells of a set's last copying run.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "tests/fuzz/oracle_calendar.h"

namespace kepstamp::fuzz::oracle {

// How much of the log's end the catch-up reads.
inline constexpr std::size_t kHistoryWindow = 1 << 20;

// "SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM" and CR LF.
std::string LogLine(std::string_view search_name, std::string_view base,
                    const DateTime& reading);

// The log with the line written over the first Ctrl-Z among its last 128
// bytes, else after its last byte; bytes after the mark that the line
// does not reach stay.
std::string WithLine(std::string log, std::string_view line);

// The set's last copying run as a log tells it.
struct History {
  enum class Kind {
    kNone,        // no line of the set and period in the window
    kDay,         // its newest line's day
    kAfterToday,  // its newest line is dated after today
  } kind = Kind::kNone;
  Day day;                  // with kDay and kAfterToday, the day the line reads
  bool after_mark = false;  // a Ctrl-Z stood before the line's text
};

// From the log's last kHistoryWindow bytes, the newest line whose name is
// the set's (in any case) and whose copy name has the set's form for the
// period; CR LF or LF, and Ctrl-Z marks before or after a line's text, read
// the same. A line that begins before the window is not read. The two-digit
// year is the latest such year whose date is not after today, unless that
// year is more than 50 years before today's: the line is then dated after
// today.
History ReadHistory(std::string_view log, std::string_view search_name,
                    Period period, const Day& today);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_
