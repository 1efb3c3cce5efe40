#!/bin/sh
# Checks the installed example systemd units: the timer fires late in the
# day and catches up after the machine was off, the service passes /C, and
# systemd-analyze verifies both, pointed at a real directory. Exits 77
# (skipped) without systemd-analyze.
# Usage: systemd_units_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: skipped"
  exit 77
fi
work=$(mktemp -d /tmp/kepstamp-units.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "systemd_units_test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$work/prefix" >/dev/null
examples=$work/prefix/share/doc/kepstamp/examples

# A copy taken at midnight would miss the whole of a period's last day.
calendar=$(sed -n 's/^OnCalendar=//p' "$examples/kepstamp-sales.timer")
systemd-analyze calendar "$calendar" >"$work/calendar" ||
  fail "OnCalendar=$calendar does not parse"
grep -Eq 'Next elapse: .* 23:55:00' "$work/calendar" || {
  cat "$work/calendar"
  fail "the timer does not fire at 23:55"
}
grep -qx 'Persistent=true' "$examples/kepstamp-sales.timer" ||
  fail "the timer does not run a missed time at the next start"
grep -Eqx 'ExecStart=/.*/kepstamp SALES /C' "$examples/kepstamp-sales.service" ||
  fail "the service does not catch up with /C"

mkdir "$work/data"
for unit in kepstamp-sales.service kepstamp-sales.timer; do
  sed -e "s|/srv/accounts|$work/data|g" -e "s|^User=accounts|User=root|" \
    "$examples/$unit" >"$work/$unit"
done
cd "$work"
output=$(systemd-analyze verify --man=no kepstamp-sales.service \
  kepstamp-sales.timer 2>&1) || { echo "$output"; exit 1; }
if [ -n "$output" ]; then
  echo "$output"
  exit 1
fi
