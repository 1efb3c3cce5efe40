#!/bin/sh
# Checks that a Windows program imports only DLLs that every Windows 10
# system has, so that it runs with nothing beside it, and that it is a
# 64-bit console program.
# Usage: imports_test.sh OBJDUMP PROGRAM.exe
set -eu
objdump=$1
program=$2
headers=$("$objdump" -p "$program")
echo "$headers" | grep -q 'file format pei-x86-64'
echo "$headers" | grep -Eq 'Subsystem[[:space:]]+0*3[[:space:]]'
dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
test -n "$dlls"
for dll in $dlls; do
  case $dll in
    kernel32.dll | advapi32.dll | msvcrt.dll | ntdll.dll) ;;
    *) echo "imports $dll, which is not part of Windows" >&2; exit 1 ;;
  esac
done
echo "imports: $(echo $dlls)"
