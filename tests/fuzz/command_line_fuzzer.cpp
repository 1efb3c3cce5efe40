// Fuzzes the command-text normalisation and parser with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/command_line.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  std::string text = kepstamp::NormalizeCommandText(raw);
  Check(text.empty() || text.front() != ' ');
  for (char c : text) Check(c != '\r' && c != '\0' && !(c >= 'a' && c <= 'z'));
  Check(kepstamp::NormalizeCommandText(text) == text);

  kepstamp::ParsedCommandLine parsed = kepstamp::ParseCommandText(text);
  const std::string& code = parsed.period_code;
  Check(code.empty() || code == "D" || code == "W" || code == "M");
  Check(parsed.search_name.empty() || parsed.search_name.back() != ' ');
  if (!parsed.stop) {
    Check(parsed.messages.empty());
    Check(parsed.search_name.find('.') == std::string::npos);
  }
  return 0;
}
