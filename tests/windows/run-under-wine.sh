#!/bin/sh
# Runs a Windows program under wine, started again when wine failed its
# start before anything ran (wine-start.sh), and passes on its output and
# exit code.
# Usage: run-under-wine.sh WINE PROGRAM.exe [ARGUMENT...]
. "$(dirname "$0")/wine-start.sh"
out=$(mktemp "${TMPDIR:-/tmp}/kepstamp-wine-out.XXXXXX") || exit 124
err=$(mktemp "${TMPDIR:-/tmp}/kepstamp-wine-err.XXXXXX") || exit 124
trap 'rm -f "$out" "$err"' EXIT
wine_start "$out" "$err" "$@"
code=$?
cat "$out"
cat "$err" >&2
exit "$code"
