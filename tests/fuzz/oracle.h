// The whole-run fuzzer's oracle: what a run must do, worked out from the
// situation alone by the README's rules, with code of its own (the
// oracle_* files) and none of the program's rules. The checks take every
// expectation from here; the program's own plan is never asked.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "tests/fuzz/oracle_calendar.h"
#include "tests/fuzz/oracle_catch_up.h"
#include "tests/fuzz/oracle_command.h"
#include "tests/fuzz/oracle_log.h"
#include "tests/fuzz/oracle_plan.h"

namespace kepstamp::fuzz::oracle {

// What the oracle is told of the machine and of the answers the run got
// from it: the system's facts, never the program's decisions.
struct Situation {
  std::string command_text;
  // The directory before the run, in listing order; modified is known for
  // the regular files whose time a run can read.
  std::vector<Listed> directory;
  // The bytes of the log the run reads its history from; none when there
  // is no log, it is no regular file or the read failed.
  std::optional<std::string> log;
  // The log is there and its history could not be read (opened, locked or
  // read): the failure and its number.
  int log_failure = 0;
  // The first clock reading; none when it failed.
  std::optional<DateTime> reading;
  // The first second of a local day, in seconds since the epoch, and the
  // second of a local time.
  std::function<std::int64_t(const Day&)> start_of_day;
  std::function<std::int64_t(const Day&, int minute)> local_minute;
  // The current directory's path as the machine names it; empty when it
  // cannot tell.
  std::string directory_path;
};

struct CaughtUpEnd {
  Day day;
  std::string base;
  bool completion = false;     // the set's last copy, completed
  bool replaces_own = false;   // its copies may replace the set's own
  std::int64_t closed_at = 0;  // the first second after that day
  std::int64_t seconds = 0;    // how long that day was
  // With a completion, and with replaces_own: the line that recorded the
  // copies there, its day and minute, and the second that minute began.
  Day recorded_on;
  int recorded_minute = 0;
  std::optional<std::int64_t> recorded_at;
  std::vector<MemberFate> plan;
};

struct Expectation {
  Command command;
  std::optional<DateTime> reading;
  Day today;
  bool in_range = false;  // the first reading lies in 1753 to 2078
  int name_failure = 0;   // the set name's, before the directory is read
  // Only when the run gets as far as its plan: the command runs, the
  // reading is in range and the name is good.
  bool planned = false;
  bool copy_due = false;
  std::string todays_base;
  std::vector<MemberFate> todays_plan;
  // With /C or /P: the set's history, and a log that is there and could
  // not be read: the catch-up then makes nothing, and the run fails with
  // it (0004:0040) after today's copies.
  History history;
  int history_failure = 0;
  std::string log_name;             // as the listing spells it, or Kepstamp.log
  std::vector<CaughtUpEnd> missed;  // with /C, oldest first
  // The last missed period end (no completion), when a line of the set
  // records a period end: the preview warns it has no line.
  std::optional<Day> last_missed;
  // With /C, what standard error says of the catch-up: its newest line
  // that records nothing, and a reach of more than 31 days.
  std::vector<std::string> catch_up_warnings;
  // What the preview speaks of: the first day from today on that closes
  // the period, its base and plan, and the Saturday before it when its
  // weekly copy replaces that one's.
  std::optional<Day> copying_day;
  std::string copying_base;
  std::vector<MemberFate> copying_plan;
  std::optional<Day> replaced_saturday;
  std::string directory_path;  // as the situation gives it
};

Expectation Expect(const Situation& situation);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_H_
