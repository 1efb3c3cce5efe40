// The command line: the search name and period code, and the two malformed
// calls that are answered with a message.
#ifndef KEPSTAMP_APP_COMMAND_LINE_H_
#define KEPSTAMP_APP_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace kepstamp {

enum class CommandRequest { kRun, kHelp, kVersion };

struct ParsedCommandLine {
  std::string search_name;
  std::string period_code;            // "D", "W", "M" or empty
  std::vector<std::string> messages;  // console lines, without line ends
  CommandRequest request = CommandRequest::kRun;
  bool stop = false;  // end the run now, normally
};

// Drops leading blanks (not tabs), upper-cases ASCII a-z, and ends the text
// at the first carriage return or NUL. Trailing blanks stay.
std::string NormalizeCommandText(std::string_view raw);

// Reads a normalised command text.
ParsedCommandLine ParseCommandText(std::string_view text);

}  // namespace kepstamp

#endif  // KEPSTAMP_APP_COMMAND_LINE_H_
