// The oracle's reading of a command line, written plainly from the README
// and the manual page: the text is read from its first non-blank byte up
// to a carriage return or NUL, case-blind; the /P, /C and /K words count
// wherever they stand (/K:n or /KEEP:n, n from 1 to 9999, the largest of
// them; any other /K word keeps none and is warned of); the name is what comes
// before the first "/"; /M wins over /W and /W over /D, each by its first
// letter; no "/" is monthly; a name with a "." and an empty line are answered
// with their messages.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_COMMAND_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/oracle_calendar.h"

namespace kepstamp::fuzz::oracle {

struct Command {
  bool runs = false;                  // a run of a set, not a stop
  std::vector<std::string> messages;  // the lines of a rejected line
  bool help = false;
  bool version = false;
  std::string search_name;
  Period period = Period::kNone;
  bool preview = false;
  bool catch_up = false;
  int keep = 0;               // /K:n: the period ends kept; 0 for none
  bool keep_refused = false;  // a /K word without a count: none kept
};

Command ReadCommand(std::string_view raw);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_COMMAND_H_
