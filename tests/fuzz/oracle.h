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
  // The first clock reading; none when it failed.
  std::optional<DateTime> reading;
  // The first second of a local day, in seconds since the epoch.
  std::function<std::int64_t(const Day&)> start_of_day;
  // The current directory's path as the machine names it; empty when it
  // cannot tell.
  std::string directory_path;
};

struct CaughtUpEnd {
  Day day;
  std::string base;
  std::int64_t closed_at = 0;  // the first second after that day
  std::int64_t seconds = 0;    // how long that day was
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
  History history;
  std::vector<CaughtUpEnd> missed;  // with /C, oldest first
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
