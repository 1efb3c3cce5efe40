// The Windows headers, as every platform/win32/* file includes them.
//
// windows.h defines CopyFile and WriteConsole as macros for its own
// functions, which would rename System's methods of the same names in any
// file that sees both; they are taken away here. The program calls the W
// functions by their own names only.
#ifndef KEPSTAMP_PLATFORM_WIN32_WINDOWS_H_
#define KEPSTAMP_PLATFORM_WIN32_WINDOWS_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#undef CopyFile
#undef WriteConsole

#endif  // KEPSTAMP_PLATFORM_WIN32_WINDOWS_H_
