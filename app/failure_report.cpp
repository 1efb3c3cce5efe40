// The failure report and the exit codes.
#include "app/failure_report.h"

#include <cstdlib>

namespace kepstamp {
namespace {

std::string Hex4(std::uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

}  // namespace

std::string_view FailureText(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOutOfMemory:
      return "Out of memory";
    case kOutOfStringSpace:
      return "Out of string space";
    case kDeviceFault:
      return "Device fault";
    case kFileNotFound:
      return "File not found";
    case kDeviceIoError:
      return "Device I/O error";
    case kDiskFull:
      return "Disk full";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kDiskMediaError:
      return "Disk-media error";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      return "Unprintable error";
  }
}

std::string FormatFailureReport(const Failure& failure) {
  return "\n" + std::string(FailureText(failure.number)) +
         " in module KEPSTAMP at address " + Hex4(failure.point >> 16) + ":" +
         Hex4(failure.point & 0xFFFF) + "\n";
}

void Fail(System& system, const Failure& failure) {
  system.WriteConsole(FormatFailureReport(failure));
  if (system.ConsoleIsInteractive()) {
    system.WriteConsole("\nHit any key to return to system");
    system.WaitForKey();
    system.WriteConsole("\n");
  }
  system.Exit(kExitFailure);
  std::abort();  // Exit never returns; the compiler cannot see it
}

void EndRun(System& system) {
  system.Exit(kExitNormal);
  std::abort();
}

}  // namespace kepstamp
