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
  if (::CreateProcessW(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
    // On standard output, which the test shows: a start that fails must
    // say why, or it cannot be told from a fault of the program.
    const DWORD error = ::GetLastError();
    wchar_t text[256] = L"";
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, text, 256, nullptr);
    std::printf("kepstamp_launch: cannot start %ls: error %lu: %ls\r\n",
                argv[1], error, text);
    std::fflush(stdout);
    return 121;
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 121;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
