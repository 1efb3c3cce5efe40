// A test helper for Windows: starts kepstamp.exe with its own arguments
// joined by single blanks as the command text, exactly as the POSIX build
// joins its arguments, and answers kepstamp's exit code.
//
// A POSIX test hands a program a list of arguments; Windows hands it one
// line, and the way a list becomes a line quotes any argument with a blank
// in it. Through this helper the end-to-end suite's cases reach the Windows
// build as the same text they give the POSIX build.
//
//   kepstamp_launch PROGRAM.exe [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kStartAttempts = 5;

// Says on standard output, which the test shows, what failed and the
// system's words, and answers the helper's code for it: a step that fails
// must say why, or it cannot be told from a fault of the program.
int Failed(int code, const wchar_t* what, const wchar_t* program) {
  const DWORD error = ::GetLastError();
  wchar_t text[256] = L"";
  ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, text, 256, nullptr);
  std::printf("kepstamp_launch: %ls %ls: error %lu: %ls\r\n", what, program,
              error, text);
  std::fflush(stdout);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: kepstamp_launch PROGRAM.exe [ARGUMENT...]\n", stderr);
    return 120;
  }
  std::wstring line = L"kepstamp";
  for (int i = 2; i < argc; ++i) {
    line += L' ';
    line += argv[i];
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Wine's start of a process fails now and then on a loaded machine
  // before the program runs ("failed to map the shared user data":
  // conflicting addresses), which CreateProcessW answers as
  // ERROR_INTERNAL_ERROR. Nothing of the program ran, so starting it again
  // changes nothing the test sees; any other failure is the test's.
  for (int attempt = 1;; ++attempt) {
    if (::CreateProcessW(argv[1], line.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, nullptr, &startup, &process) != 0)
      break;
    if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts)
      return Failed(121, L"cannot start", argv[1]);
    ::Sleep(100);
  }
  ::CloseHandle(process.hThread);
  // Each step that can fail has a code and a line of its own: a code alone
  // could not tell a failed start from a failed wait.
  if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0)
    return Failed(122, L"cannot wait for", argv[1]);
  DWORD code = 0;
  if (::GetExitCodeProcess(process.hProcess, &code) == 0)
    return Failed(123, L"cannot read the exit code of", argv[1]);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
