// The command text and the control keys, on Windows.
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/errors.h"
#include "platform/win32/text.h"
#include "platform/win32/windows.h"

namespace kepstamp {
namespace {

BOOL WINAPI SwallowInterrupt(DWORD event) {
  // Handled: the run goes on. Closing the window or logging off is left to
  // the default handler, which ends the process as Windows requires.
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

// Read raw from Windows, as the DOS command tail was: main's arguments are
// not used.
std::string HostProcess::CommandText() {
  const wchar_t* line = ::GetCommandLineW();
  if (line == nullptr) return std::string();
  return win32::Utf16ToUtf8(win32::AfterProgramName(std::wstring_view(line)));
}

// Windows has no signal for a closed output or a file-size limit: a write
// that meets either fails as such. Only Ctrl+C and Ctrl+Break could end the
// run halfway.
SystemResult HostProcess::IgnoreInterrupts() {
  if (::SetConsoleCtrlHandler(&SwallowInterrupt, TRUE) == 0)
    return win32::FailedWithError(kIllegalFunctionCall, ::GetLastError());
  return Succeeded();
}

}  // namespace kepstamp
