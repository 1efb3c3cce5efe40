// Fuzzes the rule that finds where a new line goes in an existing log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/activity_log.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  // The first byte says how much of the log lies before the tail.
  const std::uint64_t before = data[0] * 977u;
  std::string_view tail(reinterpret_cast<const char*>(data + 1), size - 1);
  if (tail.size() > kepstamp::kEndMarkWindow) return 0;
  const std::uint64_t file_size = before + tail.size();

  std::uint64_t offset = kepstamp::LogLineOffset(tail, file_size);
  Check(offset >= before && offset <= file_size);
  std::size_t in_tail = static_cast<std::size_t>(offset - before);
  if (offset < file_size) {
    Check(tail[in_tail] == '\x1a');
    Check(tail.substr(0, in_tail).find('\x1a') == std::string_view::npos);
  } else {
    Check(tail.find('\x1a') == std::string_view::npos);
  }
  return 0;
}
