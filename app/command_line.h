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
  // The text from the first "/" on, without the /P and /C words: "/V".
  std::string options;
  Period period = Period::kNone;
  std::vector<std::string> messages;  // console lines, without line ends
  CommandRequest request = CommandRequest::kRun;
  bool preview = false;  // /P: show what a run would do, write nothing
  // /C: first make the copies of every period end missed since the set's
  // last copy.
  bool catch_up = false;
  bool stop = false;  // end the run now, normally
};

// Drops leading blanks (not tabs), upper-cases ASCII a-z, and ends the text
// at the first carriage return or NUL. Trailing blanks stay.
std::string NormalizeCommandText(std::string_view raw);

struct ExtraOptions {
  std::string remaining;  // the text without the /P and /C words
  bool preview = false;
  bool catch_up = false;
};

// Takes every option word that starts with /P or /C (up to the next blank,
// the next "/" or the end) out of a normalised text.
ExtraOptions ExtractExtraOptions(std::string_view text);

// Reads a normalised command text.
ParsedCommandLine ParseCommandText(std::string_view text);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_COMMAND_LINE_H_
