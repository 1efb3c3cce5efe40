#!/bin/sh
# Starts or stops the wine server of the tests' wine prefix (WINEPREFIX,
# TMPDIR and the others from the environment).
#
# Started once, before any test, with no output of its own and without
# libfaketime: the server and the services wine starts beside it then never
# hold a test's output open, and never run on a moved clock.
# Usage: wine-server.sh start|stop WINE
set -eu
wine=$2
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
: "${WINEPREFIX:?}"
case $1 in
  start)
    mkdir -p "$WINEPREFIX" "${TMPDIR:-/tmp}"
    # A server already running for this prefix (left by a run by hand) is
    # used as it is.
    "$wineserver" -p </dev/null >/dev/null 2>&1 || true
    # The first program makes the prefix when it is new and starts wine's
    # services.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    # Gone before the next start, which would otherwise meet it going.
    "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    ;;
esac
