#!/bin/sh
# Checks the installed example systemd units, for one file set and for
# kepstamp-all: each timer fires late in the day and catches up after the
# machine was off, the one set's service passes /C, kepstamp-all's runs the
# list, and systemd-analyze verifies them all, pointed at real directories.
# Exits 77 (skipped) without systemd-analyze.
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
for timer in kepstamp-sales.timer kepstamp-all.timer; do
  calendar=$(sed -n 's/^OnCalendar=//p' "$examples/$timer")
  systemd-analyze calendar "$calendar" >"$work/calendar" ||
    fail "$timer: OnCalendar=$calendar does not parse"
  grep -Eq 'Next elapse: .* 23:55:00' "$work/calendar" || {
    cat "$work/calendar"
    fail "$timer does not fire at 23:55"
  }
  grep -qx 'Persistent=true' "$examples/$timer" ||
    fail "$timer does not run a missed time at the next start"
done
grep -Eqx 'ExecStart=/.*/kepstamp SALES /C' "$examples/kepstamp-sales.service" ||
  fail "the service does not catch up with /C"
grep -qx "ExecStart=$work/prefix/bin/kepstamp-all /etc/kepstamp.list" \
  "$examples/kepstamp-all.service" || fail "kepstamp-all's service"
# Every unit that protects the system names the directories it writes.
for service in kepstamp-sales.service kepstamp-all.service; do
  grep -q '^ReadWritePaths=/' "$examples/$service" ||
    fail "$service has ProtectSystem=strict but no ReadWritePaths="
done

mkdir "$work/data" "$work/stock"
for unit in kepstamp-sales.service kepstamp-sales.timer kepstamp-all.service \
    kepstamp-all.timer; do
  sed -e "s|/srv/accounts|$work/data|g" -e "s|/srv/stock|$work/stock|g" \
    -e "s|^User=accounts|User=root|" "$examples/$unit" >"$work/$unit"
done
cd "$work"
output=$(systemd-analyze verify --man=no kepstamp-sales.service \
  kepstamp-sales.timer kepstamp-all.service kepstamp-all.timer 2>&1) ||
  { echo "$output"; exit 1; }
if [ -n "$output" ]; then
  echo "$output"
  exit 1
fi
