// Fuzzes the command-text normalisation and parser with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/command_line.h"
#include "tests/fuzz/check.h"

// Puts the raw bytes through normalisation, then hands the normalised text separately to the
// option extraction and to the full parse, aborting at the first property that does not hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  std::string text = kepstamp::NormalizeCommandText(raw);
  Check(text.empty() || text.front() != ' ');
  for (char c : text) Check(c != '\r' && c != '\0' && !(c >= 'a' && c <= 'z'));
  // Normalising must be idempotent: a second pass over its own output may change nothing.
  Check(kepstamp::NormalizeCommandText(text) == text);

  std::string remaining = kepstamp::ExtractExtraOptions(text).remaining;
  Check(remaining.find("/P") == std::string::npos);
  Check(remaining.find("/C") == std::string::npos);
  Check(remaining.size() <= text.size());

  kepstamp::ParsedCommandLine parsed = kepstamp::ParseCommandText(text);
  using kepstamp::Period;
  const Period period = parsed.period;
  Check(period == Period::kNone || period == Period::kDaily ||
        period == Period::kWeekly || period == Period::kMonthly);
  Check(parsed.search_name.empty() || parsed.search_name.back() != ' ');
  // A stopped parse may carry messages and a dotted name; only one that goes on must have neither.
  if (!parsed.stop) {
    Check(parsed.messages.empty());
    Check(parsed.search_name.find('.') == std::string::npos);
  }
  return 0;
}
