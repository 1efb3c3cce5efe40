// The command line, console output, the key wait and the control keys, on
// Windows.
#include "core/failure_numbers.h"
#include "platform/win32_errors.h"
#include "platform/win32_services.h"
#include "platform/win32_text.h"
#include "platform/win32_windows.h"

namespace kepstamp::win32 {
namespace {

BOOL WINAPI SwallowInterrupt(DWORD event) {
  // Handled: the run goes on. Closing the window or logging off is left to
  // the default handler, which ends the process as Windows requires.
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

// Shift, Ctrl, Alt and the lock keys alone are no key press, as on DOS.
bool IsModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(handle, &mode) != 0;
}

// The pieces of the text are made in a buffer on the stack: writing takes
// no memory, so even the report of exhausted memory can be shown.
constexpr std::size_t kPieceRoom = 512;

bool WriteAllToFile(HANDLE handle, std::string_view text) {
  char piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = NextBytePiece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteFile(handle, piece + done, static_cast<DWORD>(filled - done),
                      &written, nullptr) == 0 ||
          written == 0)
        return false;
      done += written;
    }
  }
  return true;
}

// A console shows characters, whatever its code page.
bool WriteAllToConsole(HANDLE handle, std::string_view text) {
  wchar_t piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = NextUtf16Piece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteConsoleW(handle, piece + done,
                          static_cast<DWORD>(filled - done), &written,
                          nullptr) == 0 ||
          written == 0)
        return false;
      done += written;
    }
  }
  return true;
}

}  // namespace

std::string CommandLineText() {
  const wchar_t* line = ::GetCommandLineW();
  if (line == nullptr) return std::string();
  return Utf16ToUtf8(AfterProgramName(std::wstring_view(line)));
}

SystemResult WriteStandardOutput(std::string_view text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE)
    return FailedWith(kDeviceIoError);
  // A file or a pipe gets the UTF-8 bytes.
  const bool written =
      IsConsole(out) ? WriteAllToConsole(out, text) : WriteAllToFile(out, text);
  if (written) return Succeeded();
  // No reason text: a failing write must take no memory.
  return FailedWith(FailureForWrite(::GetLastError()));
}

bool StandardStreamsAreConsole() {
  return IsConsole(::GetStdHandle(STD_INPUT_HANDLE)) &&
         IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
}

SystemResult WaitForKeyPress() {
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(in)) return FailedWith(kDeviceIoError);
  ::FlushConsoleInputBuffer(in);
  // A short pause, so that a key already on its way is counted as
  // type-ahead and does not answer the prompt unread.
  ::Sleep(250);
  ::FlushConsoleInputBuffer(in);
  // Read as input events, which the console never echoes.
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (::ReadConsoleInputW(in, &record, 1, &read) == 0)
      return FailedWith(FailureForWrite(::GetLastError()));
    if (read == 1 && record.EventType == KEY_EVENT &&
        record.Event.KeyEvent.bKeyDown &&
        !IsModifierKey(record.Event.KeyEvent.wVirtualKeyCode))
      break;
  }
  ::FlushConsoleInputBuffer(in);
  return Succeeded();
}

SystemResult SwallowControlKeys() {
  if (::SetConsoleCtrlHandler(&SwallowInterrupt, TRUE) == 0)
    return FailedWith(kIllegalFunctionCall, ErrorText(::GetLastError()));
  return Succeeded();
}

}  // namespace kepstamp::win32
