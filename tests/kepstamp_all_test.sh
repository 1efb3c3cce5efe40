#!/bin/sh
# Runs the contrib wrapper over two directories and a bad line.
# Usage: kepstamp_all_test.sh SOURCE_DIR PROGRAM
set -eu
source=$1
work=$(mktemp -d /tmp/kepstamp-all.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/one" "$work/two"
printf 'a\n' >"$work/one/SALES.001"
printf 'b\n' >"$work/two/STOCK.001"
cat >"$work/list" <<LIST
# two file sets
$work/one SALES /D

$work/two STOCK /D
LIST
KEPSTAMP=$2 sh "$source/contrib/kepstamp-all" "$work/list"
test -f "$work/one/SS"*.001
test -f "$work/two/SK"*.001
# A line without a file set fails the whole run, after the others ran.
printf '%s\n' "$work/one" >>"$work/list"
if KEPSTAMP=$2 sh "$source/contrib/kepstamp-all" "$work/list" 2>/dev/null; then
  echo "a bad line did not fail the run"
  exit 1
fi
