// The command line.
#include "app/command_line.h"

#include "core/dos_name.h"
#include "core/plain_text.h"

namespace kepstamp {
namespace {

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The words that ask for the usage: DOS's and the Unix habits.
bool AsksForHelp(std::string_view whole) {
  return whole == "/?" || whole == "--HELP" || whole == "-H" || whole == "-?";
}

}  // namespace

std::string NormalizeCommandText(std::string_view raw) {
  std::size_t start = raw.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  std::string text;
  for (char c : raw.substr(start)) {
    if (c == '\r' || c == '\0') break;
    text += UpperAscii(c);
  }
  return text;
}

ExtraOptions ExtractExtraOptions(std::string_view text) {
  ExtraOptions extra;
  std::size_t at = 0;
  while (at < text.size()) {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (text[at] == '/' && (next == 'P' || next == 'C')) {
      (next == 'P' ? extra.preview : extra.catch_up) = true;
      std::size_t end = text.find_first_of(" /", at + 1);
      at = end == std::string_view::npos ? text.size() : end;
      continue;
    }
    extra.remaining += text[at++];
  }
  return extra;
}

ParsedCommandLine ParseCommandText(std::string_view full_text) {
  ParsedCommandLine parsed;
  const std::string_view whole = TrimTrailingBlanks(full_text);
  if (AsksForHelp(whole)) {
    parsed.request = CommandRequest::kHelp;
    parsed.stop = true;
    return parsed;
  }
  if (whole == "--VERSION") {
    parsed.request = CommandRequest::kVersion;
    parsed.stop = true;
    return parsed;
  }

  // What remains is read by the same rules, from normalising on: a leading
  // "/P " leaves a leading blank behind.
  const ExtraOptions extra = ExtractExtraOptions(full_text);
  const std::string remaining = NormalizeCommandText(extra.remaining);
  const std::string_view text = remaining;
  parsed.preview = extra.preview;
  parsed.catch_up = extra.catch_up;

  if (text.empty()) {
    parsed.messages.emplace_back(
        "Please read the Docs, and Execute according to Syntax!");
    parsed.stop = true;
    return parsed;
  }

  std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    parsed.search_name =
        UpperCaseName(TrimTrailingBlanks(text.substr(0, slash)));
    parsed.options = std::string(TrimTrailingBlanks(text.substr(slash)));
    // Later tests overwrite earlier ones: /M wins over /W, /W over /D.
    if (Holds(text, "/D")) parsed.period = Period::kDaily;
    if (Holds(text, "/W")) parsed.period = Period::kWeekly;
    if (Holds(text, "/M")) parsed.period = Period::kMonthly;
  } else {
    parsed.period = Period::kMonthly;
    parsed.search_name = UpperCaseName(TrimTrailingBlanks(text));
  }

  // The name is upper-cased as names compare (käse is KÄSE): it is shown,
  // logged and cut into target bases so.
  if (Holds(parsed.search_name, ".")) {
    parsed.messages.emplace_back(
        "Please leave of the extension, Execute in same directory");
    parsed.messages.push_back(parsed.search_name +
                              " is not an acceptable Search name");
    parsed.stop = true;
  }
  return parsed;
}

}  // namespace kepstamp
