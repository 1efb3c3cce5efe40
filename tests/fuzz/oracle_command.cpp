// The oracle's command line.
#include "tests/fuzz/oracle_command.h"

#include "tests/fuzz/oracle_names.h"

namespace kepstamp::fuzz::oracle {
namespace {

// From the first byte that is no blank (tabs are not blanks) to a carriage
// return or NUL, with a-z upper-cased.
std::string Normalized(std::string_view raw) {
  // Only blanks are skipped here, so a line that starts with a tab keeps it as the first byte of
  // its text.
  std::size_t at = 0;
  while (at < raw.size() && raw[at] == ' ') ++at;
  std::string text;
  for (; at < raw.size() && raw[at] != '\r' && raw[at] != '\0'; ++at)
    text += raw[at];
  return Upper(text);
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool Holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

Command ReadCommand(std::string_view raw) {
  Command command;
  const std::string text = Normalized(raw);
  const std::string whole = WithoutTrailingBlanks(text);
  // The comparison takes the whole line, trimmed and already upper-cased, so "-h" asks for help
  // while "-H SALES" goes on to be read as a name.
  if (whole == "/?" || whole == "--HELP" || whole == "-H" || whole == "-?") {
    command.help = true;
    return command;
  }
  if (whole == "--VERSION") {
    command.version = true;
    return command;
  }
  // A word that starts with /P or /C runs to the next blank or "/".
  std::string rest;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '/' && at + 1 < text.size() &&
        (text[at + 1] == 'P' || text[at + 1] == 'C')) {
      (text[at + 1] == 'P' ? command.preview : command.catch_up) = true;
      // Steps past the "/" first; the scan below stops at a "/", so without this it would never
      // move on and the outer loop would not end. "SALES /PREVIEW/W" leaves "SALES /W" in rest.
      ++at;
      while (at < text.size() && text[at] != ' ' && text[at] != '/') ++at;
      continue;
    }
    rest += text[at++];
  }
  // A switch taken from the front leaves its blank behind: "/P SALES" gives " SALES", whose first
  // blank must go before the name is cut out.
  rest = Normalized(rest);
  if (rest.empty()) {
    command.messages = {
        "Please read the Docs, and Execute according to Syntax!"};
    return command;
  }
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    command.search_name = WithoutTrailingBlanks(rest);
    command.period = Period::kMonthly;
  } else {
    command.search_name = WithoutTrailingBlanks(rest.substr(0, slash));
    // The tests run from weakest to strongest, each overwriting the last, so "/M /D" is monthly.
    // The letter must follow its "/" directly; with none of the three, as in "SALES /X", the
    // period stays kNone and the run still goes ahead.
    if (Holds(rest, "/D")) command.period = Period::kDaily;
    if (Holds(rest, "/W")) command.period = Period::kWeekly;
    if (Holds(rest, "/M")) command.period = Period::kMonthly;
  }
  // Only the name is tested, so a "." after the first "/" does not reject the line.
  if (command.search_name.find('.') != std::string::npos) {
    command.messages = {
        "Please leave of the extension, Execute in same directory",
        command.search_name + " is not an acceptable Search name"};
    return command;
  }
  command.runs = true;
  return command;
}

}  // namespace kepstamp::fuzz::oracle
