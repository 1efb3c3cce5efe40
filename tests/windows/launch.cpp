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
    std::fprintf(stderr, "cannot start: error %lu\n", ::GetLastError());
    return 121;
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 121;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
