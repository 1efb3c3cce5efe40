// The oracle's failures, from the README's tables: the text of each
// failure number, the address of each failing point, and the report.
#ifndef KEPSTAMP_TESTS_FUZZ_ORACLE_FAILURES_H_
#define KEPSTAMP_TESTS_FUZZ_ORACLE_FAILURES_H_

#include <cstdint>
#include <string>

namespace kepstamp::fuzz::oracle {

// The addresses, as the README's table lists them.
enum Point : std::uint32_t {
  kClockPoint = 0x0001'0010,
  kLogClockPoint = 0x0001'0020,
  kNamePoint = 0x0002'0010,
  kDrivePoint = 0x0002'0020,
  kListingPoint = 0x0002'0030,
  kCopyPoint = 0x0003'0010,
  kCatchUpCopyPoint = 0x0003'0020,
  kLogOpenPoint = 0x0004'0010,
  kLogWritePoint = 0x0004'0020,
  kLogClosePoint = 0x0004'0030,
  kHistoryPoint = 0x0004'0040,
  kMarkerPoint = 0x0005'0010,
  kDirectoryFlushPoint = 0x0005'0020,
  kConsolePoint = 0x0007'0010,
  kSignalsPoint = 0x0007'0020,
};

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kAccessError = 75;

// "Path/File access error"; "Unprintable error" for a number the table
// does not have.
std::string FailureWords(int number);
// "0003:0010".
std::string Address(std::uint32_t point);
// The report a failed run ends its standard output with: an empty line,
// then "TEXT in module KEPSTAMP at address SSSS:OOOO".
std::string Report(int number, std::uint32_t point);

}  // namespace kepstamp::fuzz::oracle

#endif  // KEPSTAMP_TESTS_FUZZ_ORACLE_FAILURES_H_
