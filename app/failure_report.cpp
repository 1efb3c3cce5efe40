// The failure report and the exit codes.
#include "app/failure_report.h"

#include "app/failure_diagnostic.h"

namespace kepstamp {
namespace {

constexpr std::string_view kModule = " in module KEPSTAMP at address ";

// The console lines of a failing run: one that cannot be written is lost,
// and the run ends the same.
void Show(Console& console, std::string_view text) {
  (void)console.WriteConsole(text);
}

int PromptAndEnd(Console& console) {
  if (console.ConsoleIsInteractive()) {
    Show(console, "\nHit any key to return to system");
    // The prompt is the run's last act: a key that cannot be waited for
    // leaves nothing else to try.
    (void)console.WaitForKey();
    Show(console, "\n");
  }
  return kExitFailure;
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

void FormatPoint(std::uint32_t point, char* text) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 8; i >= 0; --i) {
    if (i == 4) {
      text[i] = ':';
      continue;
    }
    text[i] = kDigits[point & 0xF];
    point >>= 4;
  }
}

std::string FormatFailureReport(const Failure& failure) {
  char point[9];
  FormatPoint(failure.point, point);
  return "\n" + std::string(FailureText(failure.number)) +
         std::string(kModule) + std::string(point, sizeof point) + "\n";
}

int ReportFailure(Console& console, const Failure& failure,
                  std::string_view directory) {
  Show(console, FormatFailureReport(failure));
  // Before the prompt, so that a person at the console reads it first. A
  // line that cannot be written changes nothing of the run's end.
  (void)console.WriteDiagnostic(FormatFailureDiagnostic(failure, directory));
  return PromptAndEnd(console);
}

int ReportFailureWithoutMemory(Console& console, const Failure& failure) {
  char point[9];
  FormatPoint(failure.point, point);
  Show(console, "\n");
  Show(console, FailureText(failure.number));
  Show(console, kModule);
  Show(console, std::string_view(point, sizeof point));
  Show(console, "\n");
  WriteFailureDiagnosticWithoutMemory(console, failure);
  return PromptAndEnd(console);
}

}  // namespace kepstamp
