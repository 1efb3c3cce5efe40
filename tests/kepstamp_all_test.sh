#!/bin/sh
# Runs the installed kepstamp-all over several directories: every line of
# the list runs, the last one too when it has no line end, and a set that
# fails is reported and fails the whole run after the others ran.
# Usage: kepstamp_all_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/kepstamp-all.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "kepstamp_all_test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$work/prefix" >/dev/null
wrapper=$work/prefix/bin/kepstamp-all
mkdir "$work/one" "$work/two" "$work/three"
printf 'a\n' >"$work/one/SALES.001"
printf 'b\n' >"$work/two/STOCK.001"
printf 'c\n' >"$work/three/LEDGER.001"

# Comments, a blank line, two options, and no line end after the last line.
# The program is the one installed beside the wrapper (no KEPSTAMP set).
printf '# three file sets\n%s SALES /D\n\n  %s STOCK /D /C\n%s LEDGER /D' \
  "$work/one" "$work/two" "$work/three" >"$work/list"
env -u KEPSTAMP "$wrapper" "$work/list" >"$work/out" 2>&1 || {
  cat "$work/out"
  fail "a good list failed"
}
[ ! -s "$work/out" ] || { cat "$work/out"; fail "a good list printed"; }
for copy in one/SS*.001 two/SK*.001 three/LR*.001; do
  # shellcheck disable=SC2086
  ls "$work"/$copy >/dev/null 2>&1 || fail "no copy $copy"
done

# A set that fails (a name too long), a missing directory and a line
# without a file set: each is reported, the good line after them still
# runs, and the run fails.
rm -f "$work/three"/LR*
printf '%s ABCDEFGHIJ /D\n%s SALES /D\n%s\n%s LEDGER /D\n' \
  "$work/one" "$work/missing" "$work/two" "$work/three" >"$work/list"
status=0
"$wrapper" "$work/list" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a failed set gave exit status $status"
grep -q "kepstamp ABCDEFGHIJ /D in $work/one failed (exit status 255)" \
  "$work/err" || { cat "$work/err"; fail "the failed set is not reported"; }
grep -q "kepstamp SALES /D in $work/missing failed" "$work/err" ||
  { cat "$work/err"; fail "the missing directory is not reported"; }
grep -q "want DIRECTORY NAME \[OPTION...\]: $work/two" "$work/err" ||
  { cat "$work/err"; fail "the bad line is not reported"; }
grep -q 'Bad file name' "$work/out" || fail "kepstamp's report is not shown"
ls "$work/three"/LR*.001 >/dev/null 2>&1 || fail "the last set did not run"

status=0
"$wrapper" "$work/no-such-list" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a missing list gave exit status $status"

# The usage text, and a command line that is not one.
"$wrapper" --help >"$work/out" 2>&1 || fail "--help failed"
grep -q '^usage: kepstamp-all \[LIST\]' "$work/out" || fail "no usage text"
"$wrapper" -h >/dev/null 2>&1 || fail "-h failed"
for wrong in "--daily" "-x" "$work/list $work/list"; do
  status=0
  # shellcheck disable=SC2086
  "$wrapper" $wrong >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "'$wrong' gave exit status $status"
  grep -q '^usage:' "$work/err" || fail "'$wrong' shows no usage"
done
