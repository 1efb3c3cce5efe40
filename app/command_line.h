// The command line: the search name and period code, and the two malformed
// calls that are answered with a message.
#ifndef KEPSTAMP_APP_COMMAND_LINE_H_
#define KEPSTAMP_APP_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "calendar/period.h"

namespace kepstamp {

enum class CommandRequest { kRun, kHelp, kVersion };

struct ParsedCommandLine {
  std::string search_name;
  // The text from the first "/" on, without the /P, /C and /K words: "/V".
  std::string options;
  Period period = Period::kNone;
  std::vector<std::string> messages;  // console lines, without line ends
  CommandRequest request = CommandRequest::kRun;
  bool preview = false;  // /P: show what a run would do, write nothing
  // /C: first make the copies of every period end missed since the set's
  // last copy.
  bool catch_up = false;
  // /K:n: after a copying run, keep the copies of the set's n newest period
  // ends and remove older ones; 0 removes nothing.
  int keep = 0;
  // A /K word that names no number from 1 to 9999, as given ("/K:0"): it
  // is warned of, and nothing is removed.
  std::string keep_refused;
  bool stop = false;  // end the run now, normally
};

// Drops leading blanks (not tabs), upper-cases ASCII a-z, and ends the text
// at the first carriage return or NUL. Trailing blanks stay.
std::string NormalizeCommandText(std::string_view raw);

// The most copies /K:n keeps: more period ends than anyone keeps by hand.
inline constexpr int kMostKept = 9999;

struct ExtraOptions {
  std::string remaining;  // the text without the /P, /C and /K words
  bool preview = false;
  bool catch_up = false;
  int keep = 0;
  std::string keep_refused;
};

// Takes every option word that starts with /P, /C or /K (up to the next
// blank, the next "/" or the end) out of a normalised text. A /K word is
// "/K:n" or "/KEEP:n" with n from 1 to kMostKept; of several, the largest
// counts, as it removes the least. Any other /K word is refused, and then
// none counts: a mistyped count must never remove copies.
ExtraOptions ExtractExtraOptions(std::string_view text);

// Reads a normalised command text.
ParsedCommandLine ParseCommandText(std::string_view text);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_COMMAND_LINE_H_
