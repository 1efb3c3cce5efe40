#!/bin/sh
# Runs the installed kepstamp-all over lists of several directories, each
# case from fresh directories: comments, CR LF line ends, a quoted directory
# with blanks, directories it must refuse or cannot enter, a list that
# others may write (run as root), and a failing set among others, which
# still run. Then its command line.
# Usage: kepstamp_all_test.sh BUILD_DIR
set -eu
# Lists made here are root's and writable by root alone, as a run as root
# wants them.
umask 022
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/kepstamp-all.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "kepstamp_all_test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$work/prefix" >/dev/null
wrapper=$work/prefix/bin/kepstamp-all
data=$work/data
as_root=no
[ "$(id -u)" -ne 0 ] || as_root=yes

# The three sets, one per directory, all daily: each run copies.
fresh_sets() {
  rm -rf "$data"
  mkdir -p "$data/one" "$data/two" "$data/Stock Room"
  printf 'a\n' >"$data/one/SALES.001"
  printf 'b\n' >"$data/two/STOCK.001"
  printf 'c\n' >"$data/Stock Room/LEDGER.001"
}
# The daily copy of each directory's set: SS, SK, LR and the date.
copies_in() {
  case $1 in
    one) set -- "$data/one"/SS*.001 ;;
    two) set -- "$data/two"/SK*.001 ;;
    room) set -- "$data/Stock Room"/LR*.001 ;;
  esac
  [ -e "$1" ]
}

# check WHAT STATUS STDERR COPIED LIST: runs kepstamp-all on LIST (printf
# escapes, @D@ for the data folder) from the folder that holds the directories,
# with @D@/one as the previous directory and CDPATH naming @D@, and with the
# program installed beside it (no KEPSTAMP): the exit
# status must be STATUS, standard error must hold STDERR (or be empty when
# STDERR is), and exactly the directories COPIED (of one, two, room) get a
# copy.
check() {
  what=$1 want_status=$2 want_err=$3 copied=$4 text=$5
  fresh_sets
  printf '%b' "$(printf '%s' "$text" | sed "s|@D@|$data|g")" >"$list"
  status=0
  (cd "$data" && cd one && cd .. && CDPATH=$data OLDPWD=$data/one \
    env -u KEPSTAMP "$wrapper" "$list") >"$work/out" \
    2>"$work/err" || status=$?
  [ "$status" -eq "$want_status" ] ||
    { cat "$work/err"; fail "$what: exit status $status, not $want_status"; }
  if [ -z "$want_err" ]; then
    [ ! -s "$work/err" ] || { cat "$work/err"; fail "$what: printed"; }
  else
    grep -qF -- "$want_err" "$work/err" ||
      { cat "$work/err"; fail "$what: no line '$want_err'"; }
  fi
  for set in one two room; do
    case " $copied " in
      *" $set "*) copies_in "$set" || fail "$what: no copy in $set" ;;
      *) ! copies_in "$set" || fail "$what: a copy in $set" ;;
    esac
  done
}

list=$work/list
check "comments: whole lines, and after the set (the /W in it is no option)" \
  0 "" "one two" \
  '# the sets\n   # an indented comment\n@D@/one SALES /D # was /W\n@D@/two STOCK /D #\n'
check "CR LF line ends, a blank line among them, the last without an end" \
  0 "" "one two room" \
  '@D@/one SALES /D\r\n\r\n@D@/two STOCK /D\r\n"@D@/Stock Room" LEDGER /D\r'
check "a directory with a blank, quoted" \
  0 "" "room" \
  '  "@D@/Stock Room"\tLEDGER\t/D\n'
check "a relative directory is refused, not looked up" \
  1 "line 1: the directory must be absolute: one" "two" \
  'one SALES /D\n@D@/two STOCK /D\n'
check "- is a directory name, not the previous directory" \
  1 "line 1: the directory must be absolute: -" "" \
  '- SALES /D\n'
check "a missing directory is named as one that cannot be entered" \
  1 "cannot enter $data/missing for SALES, not run: it does not exist" "two" \
  '@D@/missing SALES /D\n@D@/two STOCK /D\n'
check "a line without a set, and a quote left open" \
  1 "line 2: no closing quote after the directory" "room" \
  '@D@/one\n"@D@/two STOCK /D\n"@D@/Stock Room" LEDGER /D\n'
grep -qF "line 1: want DIRECTORY NAME [OPTION...]" "$work/err" ||
  fail "the line without a set is not reported"
check "one failing set among three: the others run" \
  1 "kepstamp ABCDEFGHIJ /D in $data/two failed (exit status 255)" \
  "one room" \
  '@D@/one SALES /D\n@D@/two ABCDEFGHIJ /D\n"@D@/Stock Room" LEDGER /D\n'
grep -q 'Bad file name' "$work/out" || fail "kepstamp's report is not shown"

# Run as root, a list that others may write, in itself or through its
# folder (the folder the opened file is really in), runs nothing.
if [ "$as_root" = yes ]; then
  three='@D@/one SALES /D\n@D@/two STOCK /D\n'
  list=$work/list
  touch "$list"
  chmod 0666 "$list"
  check "as root, a list that others may write" \
    2 "the list must belong to root and be writable by root alone (it is -rw-rw-rw-" \
    "" "$three"
  chmod 0644 "$list"
  chown 65534 "$list"
  check "as root, a list of another user's" \
    2 "(it is -rw-r--r--, owner 65534)" "" "$three"
  chown 0 "$list"
  mkdir -m 1777 "$work/open"
  list=$work/open/list
  check "as root, a list in a folder that others may write" \
    2 "its folder $work/open must belong to root" "" "$three"
  ln -s "$work/open/list" "$work/link"
  list=$work/link
  check "as root, a link to a list in such a folder" \
    2 "its folder $work/open must belong to root" "" "$three"
  list=$work/list
else
  echo "kepstamp_all_test: not root: the checks of a list run as root skipped"
fi

# A list that cannot be read.
status=0
"$wrapper" "$work/no-such-list" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a missing list gave exit status $status"
grep -qF "cannot read $work/no-such-list" "$work/err" ||
  fail "a missing list is not named"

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
