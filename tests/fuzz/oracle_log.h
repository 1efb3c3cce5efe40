// The oracle's activity log, written plainly from the README: the line a
// copying run adds, where it goes in a log that may end in DOS end-of-file
// marks, and what the log tells of a set's copies.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The bytes of the PC's code page 437 for the letters the fuzzer's names
// use beyond ASCII, and back: a DOS log names its sets so.
std::optional<std::string> InCodePage437(std::string_view text);
// A line's text read back from code page 437, when it is not UTF-8 and
// holds only those letters beyond ASCII; none otherwise.
std::optional<std::string> ReadInCodePage437(std::string_view text);

// What the log tells of the set, for its period.
struct History {
  // The latest period end that a line of the set records; none when no
  // line records one.
  std::optional<Day> last_copy;
  // The newest line that records it: its day, and its time of day when
  // "h:mm AM" reads.
  Day recorded_on;
  std::optional<int> recorded_minute;  // minutes from midnight
  // The set's newest line, when it records nothing: dated after today, or
  // more than 366 days back; and its date as written.
  enum class Unrecorded {
    kNone,
    kAfterToday,
    kLongAgo
  } newest_unrecorded = Unrecorded::kNone;
  std::string newest_date;
  // A line of another set names a copy of this set's form.
  bool names_shared = false;
  // Every period end a line records, one for each such line.
  std::vector<Day> recorded;
  bool after_mark = false;       // a Ctrl-Z stood before the newest set line
  bool read_in_dos = false;      // a line of the set read in code page 437
  bool byte_order_mark = false;  // one was skipped
};

// From the log's last kHistoryWindow bytes (a UTF-8 byte-order mark before
// the log's first line skipped), the set's lines: those whose name is the
// set's and whose copy name has the set's form for the period (in any
// case), read as they are and, when they are not UTF-8, in code page 437;
// CR LF or LF, and Ctrl-Z marks before or after a line's text, read the
// same. A line that begins before the window is not read. The two-digit
// year is the latest such year whose date is not after today, unless that
// year is more than 50 years before today's: the line is then dated after
// today. Each line records the latest period end, not after its date and
// at most 366 days before it, whose copies take its copy name; one dated
// after today or more than 366 days back records nothing.
History ReadHistory(std::string_view log, std::string_view search_name,
                    Period period, const Day& today);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_LOG_H_
