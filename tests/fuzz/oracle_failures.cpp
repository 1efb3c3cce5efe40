// The oracle's failures.
#include "tests/fuzz/oracle_failures.h"

#include <cstdio>

namespace kepstamp::fuzz::oracle {

// The numbers are sparse, so each one listed has its own case and the rest share the default.
// SetNameFailure in oracle_names.cpp returns 64 and 68 from this list.
std::string FailureWords(int number) {
  switch (number) {
    case 5:
      return "Illegal function call";
    case 7:
      return "Out of memory";
    case 14:
      return "Out of string space";
    case 25:
      return "Device fault";
    case 53:
      return "File not found";
    case 57:
      return "Device I/O error";
    case 61:
      return "Disk full";
    case 64:
      return "Bad file name";
    case 67:
      return "Too many files";
    case 68:
      return "Device unavailable";
    case 70:
      return "Permission denied";
    case 71:
      return "Disk not ready";
    case 72:
      return "Disk-media error";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    default:
      return "Unprintable error";
  }
}

std::string Address(std::uint32_t point) {
  // Each half is at most FFFF, so the text takes nine characters and its NUL and fits.
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", point >> 16, point & 0xFFFF);
  return text;
}

std::string Report(int number, std::uint32_t point) {
  // Report(75, kCopyPoint) gives "Path/File access error in module KEPSTAMP at address 0003:0010"
  // between two line feeds.
  return "\n" + FailureWords(number) + " in module KEPSTAMP at address " +
         Address(point) + "\n";
}

}  // namespace kepstamp::fuzz::oracle
