@echo off
rem Runs kepstamp for several file sets in several folders, one after the
rem other, and ends with 255 when any of them failed (0 when all succeeded).
rem
rem Each line of the list names a folder, a bar (|) and kepstamp's
rem arguments; lines starting with ; and empty lines are skipped. No quotes
rem are needed: no Windows name holds a bar. The folder starts the line and
rem may be a network folder; blanks before the bar are not part of it:
rem
rem   D:\Accounts          | SALES /C
rem   D:\Sales (2024)      | SALES /M /C
rem   D:\R&D               | LEDGER /W /C
rem   \\files\Stock        | STOCK /D /C
rem
rem Usage: kepstamp-all [LIST]   (default: kepstamp-list.txt beside this file)
rem KEPSTAMP names the program (default: kepstamp.exe beside this file, else
rem kepstamp.exe from PATH).
rem
rem A line is taken apart by for /f, and its parts reach pushd and kepstamp
rem as for variables only, which cmd substitutes after it has parsed the
rem command and never parses again: a folder such as D:\R&D, D:\P%Q%R,
rem D:\A^B or D:\50! stays that folder, and no part of a line runs as a
rem command. (A call with the line as its arguments would expand its percent
rem signs a second time; a variable read with % would be parsed again.)
rem Delayed expansion stays off, so that an exclamation mark is a character
rem like any other. Every folder is quoted wherever it is echoed or passed.
rem kepstamp reads no key (its standard input is NUL): run by Task
rem Scheduler, which may give a task a hidden console, a failed run must not
rem wait for a key.
setlocal EnableExtensions DisableDelayedExpansion
set "list=%~1"
if "%list%"=="" set "list=%~dp0kepstamp-list.txt"
if not defined KEPSTAMP (
  if exist "%~dp0kepstamp.exe" (set "KEPSTAMP=%~dp0kepstamp.exe") else set "KEPSTAMP=kepstamp.exe"
)
if not exist "%list%" (
  >&2 echo kepstamp-all: cannot read "%list%"
  exit /b 255
)
set failed=0
rem %%a is the folder with the blanks before the bar, %%~fa the folder as
rem Windows names it in full (blanks at its end dropped, as Windows drops
rem them), %%b the arguments.
for /f "usebackq eol=; tokens=1* delims=|" %%a in ("%list%") do (
  if "%%a%%b"=="" (
    rem An empty line, which some versions of cmd hand on as one.
  ) else if "%%b"=="" (
    >&2 echo kepstamp-all: no bar between a folder and kepstamp's arguments in "%%a"
    set failed=255
  ) else if not exist "%%~fa\" (
    >&2 echo kepstamp-all: no folder "%%~fa"
    set failed=255
  ) else (
    set entered=
    pushd "%%~fa" && set entered=yes
    if defined entered (
      "%KEPSTAMP%" %%b <NUL
      if errorlevel 1 (
        >&2 echo kepstamp-all: kepstamp failed in "%%~fa"
        set failed=255
      )
      popd
    ) else (
      >&2 echo kepstamp-all: cannot enter "%%~fa"
      set failed=255
    )
  )
)
exit /b %failed%
