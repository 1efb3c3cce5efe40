@echo off
rem Runs kepstamp for several file sets in several folders, one after the
rem other, and ends with 255 when any of them failed (0 when all succeeded).
rem
rem Each line of the list names a folder (in quotes when it holds blanks)
rem and then kepstamp's arguments; blank lines and lines starting with ;
rem are skipped:
rem
rem   "D:\Accounts"     SALES /C
rem   "D:\R&D"          LEDGER /W /C
rem   E:\Stock          STOCK /D /C
rem
rem Usage: kepstamp-all [LIST]   (default: kepstamp-list.txt beside this file)
rem KEPSTAMP names the program (default: kepstamp.exe beside this file, else
rem kepstamp.exe from PATH).
rem
rem Every folder and name is quoted wherever it is echoed or passed, so
rem that a folder such as "D:\R&D" is one folder and never runs a command;
rem in the list, a folder that holds a blank or one of & ( ) is quoted too.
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
rem Whole lines: the call splits each into words as a command line is split,
rem a quoted folder staying one word.
for /f "usebackq eol=; delims=" %%l in ("%list%") do call :run %%l
exit /b %failed%

:run
set "folder=%~1"
shift
if not exist "%folder%\" (
  >&2 echo kepstamp-all: no folder "%folder%"
  set failed=255
  goto :eof
)
pushd "%folder%"
"%KEPSTAMP%" %1 %2 %3 %4 %5 %6 %7 %8 %9 <NUL
if errorlevel 1 (
  >&2 echo kepstamp-all: kepstamp failed in "%folder%"
  set failed=255
)
popd
goto :eof
