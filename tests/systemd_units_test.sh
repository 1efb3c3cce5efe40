#!/bin/sh
# Checks the example systemd units with systemd-analyze, pointed at the
# built program and a real directory. Exits 77 (skipped) without systemd.
# Usage: systemd_units_test.sh SOURCE_DIR PROGRAM
set -eu
source=$1
program=$2
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: skipped"
  exit 77
fi
work=$(mktemp -d /tmp/kepstamp-units.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
for unit in kepstamp-sales.service kepstamp-sales.timer; do
  sed -e "s|/usr/bin/kepstamp|$program|" \
      -e "s|/srv/accounts|$work/data|g" \
      -e "s|^User=accounts|User=root|" \
      "$source/contrib/systemd/$unit" >"$work/$unit"
done
cd "$work"
output=$(systemd-analyze verify --man=no kepstamp-sales.service \
  kepstamp-sales.timer 2>&1) || { echo "$output"; exit 1; }
if [ -n "$output" ]; then
  echo "$output"
  exit 1
fi
