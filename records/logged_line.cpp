// A line of the log read back.
#include "records/logged_line.h"

#include <optional>
#include <string>

#include "core/code_page_437.h"
#include "records/activity_log.h"

namespace kepstamp {
namespace {

// The parts are views into text and hold only as long as it does. The first kLogCopiedTo ends the
// name, and a text lacking either separator gives nothing.
std::optional<LoggedLineParts> SplitLine(std::string_view text) {
  const std::size_t copied = text.find(kLogCopiedTo);
  if (copied == std::string_view::npos) return std::nullopt;
  const std::size_t base_at = copied + kLogCopiedTo.size();
  // Sought from the base onward, so that a kLogOn inside the name cannot end the base early.
  const std::size_t on = text.find(kLogOn, base_at);
  if (on == std::string_view::npos) return std::nullopt;
  return LoggedLineParts{text.substr(0, copied),
                         text.substr(base_at, on - base_at),
                         text.substr(on + kLogOn.size())};
}

// True when the text holds a byte beyond ASCII: only such a text can read
// otherwise in code page 437.
bool BeyondAscii(std::string_view text) {
  // Where char is signed, a byte such as 0x8E is negative and would compare below 0x80 without the
  // cast.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

std::string_view LoggedLineText(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' ||
                           line.back() == kEndOfFileMark))
    line.remove_suffix(1);
  while (!line.empty() && line.front() == kEndOfFileMark) line.remove_prefix(1);
  return line;
}

bool ReadLoggedLine(std::string_view text,
                    const std::function<bool(const LoggedLineParts&)>& read) {
  if (const std::optional<LoggedLineParts> parts = SplitLine(text))
    if (read(*parts)) return true;
  // ASCII reads the same in both encodings, and valid UTF-8 gets no second reading even when read
  // has just refused its parts.
  if (!BeyondAscii(text) || IsUtf8(text)) return false;
  // The parts of this reading point into dos, which ends with the call: read must copy what it
  // keeps.
  const std::string dos = FromCodePage437(text);
  const std::optional<LoggedLineParts> parts = SplitLine(dos);
  return parts && read(*parts);
}

}  // namespace kepstamp
