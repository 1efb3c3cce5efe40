// Console output, the lines on standard error, and the key wait, on
// Windows.
#include "core/failure_numbers.h"
#include "platform/host_system.h"
#include "platform/win32/errors.h"
#include "platform/win32/text.h"
#include "platform/win32/windows.h"

namespace kepstamp {
namespace {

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

// Answers 0 or the error; a write that takes nothing is a full device.
DWORD WriteAllToFile(HANDLE handle, std::string_view text) {
  char piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = win32::NextBytePiece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteFile(handle, piece + done, static_cast<DWORD>(filled - done),
                      &written, nullptr) == 0)
        return ::GetLastError();
      if (written == 0) return ERROR_DISK_FULL;
      done += written;
    }
  }
  return 0;
}

// A console shows characters, whatever its code page. Answers as
// WriteAllToFile does.
DWORD WriteAllToConsole(HANDLE handle, std::string_view text) {
  wchar_t piece[kPieceRoom];
  for (std::size_t from = 0; from < text.size();) {
    std::size_t filled = 0;
    from = win32::NextUtf16Piece(text, from, piece, kPieceRoom, &filled);
    for (std::size_t done = 0; done < filled;) {
      DWORD written = 0;
      if (::WriteConsoleW(handle, piece + done,
                          static_cast<DWORD>(filled - done), &written,
                          nullptr) == 0)
        return ::GetLastError();
      if (written == 0) return ERROR_DISK_FULL;
      done += written;
    }
  }
  return 0;
}

// Type-ahead is thrown away. A buffer that cannot be emptied only lets a key
// typed early answer the prompt: the wait is then shorter, which is all a
// failure of the wait means.
void DiscardTypeAhead(HANDLE in) { (void)::FlushConsoleInputBuffer(in); }

// Answers 0 or the error of the write to the standard handle. A file or a
// pipe gets the UTF-8 bytes.
DWORD WriteAllToStandard(DWORD which, std::string_view text) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return ERROR_INVALID_HANDLE;
  return IsConsole(handle) ? WriteAllToConsole(handle, text)
                           : WriteAllToFile(handle, text);
}

}  // namespace

Console::LostOutput HostConsole::WriteOutput(std::string_view text) {
  const DWORD error = WriteAllToStandard(STD_OUTPUT_HANDLE, text);
  if (error == 0) return LostOutput{};
  // No reason text: a failing write must take no memory.
  return LostOutput{error == ERROR_INVALID_HANDLE
                        ? kDeviceIoError
                        : win32::FailureForWrite(error),
                    static_cast<int>(error)};
}

std::string HostConsole::ReasonForLostOutput(int code) {
  return win32::ErrorText(static_cast<DWORD>(code));
}

SystemResult HostConsole::WriteDiagnostic(std::string_view text) {
  // A line that cannot be written is lost, and nothing else changes.
  const DWORD error = WriteAllToStandard(STD_ERROR_HANDLE, text);
  if (error == 0) return Succeeded();
  return FailedWith(error == ERROR_INVALID_HANDLE
                        ? kDeviceIoError
                        : win32::FailureForWrite(error));
}

bool HostConsole::ConsoleIsInteractive() {
  return IsConsole(::GetStdHandle(STD_INPUT_HANDLE)) &&
         IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
}

SystemResult HostConsole::WaitForKey() {
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(in)) return FailedWith(kDeviceIoError);
  DiscardTypeAhead(in);
  // A short pause, so that a key already on its way is counted as
  // type-ahead and does not answer the prompt unread.
  ::Sleep(250);
  DiscardTypeAhead(in);
  // Read as input events, which the console never echoes.
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (::ReadConsoleInputW(in, &record, 1, &read) == 0)
      return FailedWith(win32::FailureForWrite(::GetLastError()));
    if (read == 1 && record.EventType == KEY_EVENT &&
        record.Event.KeyEvent.bKeyDown &&
        !IsModifierKey(record.Event.KeyEvent.wVirtualKeyCode))
      break;
  }
  // What else was typed with the key answers nothing after the run.
  DiscardTypeAhead(in);
  return Succeeded();
}

}  // namespace kepstamp
