#!/bin/sh
# Installs the build into a fresh prefix, checks what is installed there and
# that the examples name the program in that prefix, and runs it.
# Usage: install_test.sh BUILD_DIR VERSION
set -eu
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d /tmp/kepstamp-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "install_test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sort) >"$work/files"
sort >"$work/expected" <<'LIST'
./bin/kepstamp
./bin/kepstamp-all
./share/doc/kepstamp/LICENSE
./share/doc/kepstamp/NEWS
./share/doc/kepstamp/README.md
./share/doc/kepstamp/examples/crontab
./share/doc/kepstamp/examples/kepstamp-all.service
./share/doc/kepstamp/examples/kepstamp-all.timer
./share/doc/kepstamp/examples/kepstamp-failure@.service
./share/doc/kepstamp/examples/kepstamp-sales.service
./share/doc/kepstamp/examples/kepstamp-sales.timer
./share/doc/kepstamp/examples/kepstamp.list
./share/man/man1/kepstamp-all.1
./share/man/man1/kepstamp.1
LIST
diff -u "$work/expected" "$work/files" || fail "unexpected files installed"
test -x "$prefix/bin/kepstamp" || fail "kepstamp not executable"
test -x "$prefix/bin/kepstamp-all" || fail "kepstamp-all not executable"
test "$("$prefix/bin/kepstamp" --version)" = "kepstamp $version" ||
  fail "not version $version"
for page in kepstamp.1 kepstamp-all.1; do
  grep -qx ".Os kepstamp $version" "$prefix/share/man/man1/$page" ||
    fail "the installed $page does not name version $version"
done

# The examples and the wrapper name this prefix's program.
examples=$prefix/share/doc/kepstamp/examples
grep -qx "55 23 \* \* \* cd /srv/accounts && $prefix/bin/kepstamp SALES /C" \
  "$examples/crontab" || fail "the cron line: $(tail -n 1 "$examples/crontab")"
grep -qx "ExecStart=$prefix/bin/kepstamp SALES /C" \
  "$examples/kepstamp-sales.service" || fail "the service's ExecStart"
grep -qx "program=\${KEPSTAMP:-$prefix/bin/kepstamp}" "$prefix/bin/kepstamp-all" ||
  fail "kepstamp-all does not default to this prefix's kepstamp"
if grep -rl '@KEPSTAMP' "$prefix"; then fail "a template was left unfilled"; fi

mkdir "$work/data"
cd "$work/data"
printf 'ledger\n' >SALES.001
"$prefix/bin/kepstamp" SALES /D
ls SS*.001 >/dev/null || fail "no copy made"
grep -q '^SALES was Copied to SS' Kepstamp.log || fail "no log line"

# Uninstalling as the README says leaves nothing behind, even after an
# install to another prefix in between; a folder that was there before
# stays.
other=$work/other
mkdir -p "$other/bin"
cmake --install "$build" --prefix "$other" >/dev/null
cmake -D PREFIX="$prefix" -P "$build/uninstall.cmake" >/dev/null ||
  fail "the uninstall failed"
[ ! -e "$prefix" ] || fail "left after the uninstall: $(find "$prefix")"
test -x "$other/bin/kepstamp" || fail "the other prefix lost its program"
cmake -D PREFIX="$other" -P "$build/uninstall.cmake" >/dev/null ||
  fail "the second uninstall failed"
left=$(cd "$other" && find . -mindepth 1)
[ "$left" = "./bin" ] || fail "left in the other prefix: $left"

# A prefix whose name is a pattern, holding another tool's files and one of
# the installed files changed since: those stay, and so do the folders that
# hold them; the rest goes.
odd="$work/pre[1]"
cmake --install "$build" --prefix "$odd" >/dev/null
printf 'not kepstamp\n' >"$odd/thesis.tex"
mkdir "$odd/share/doc/other-tool"
printf 'notes\n' >"$odd/share/doc/other-tool/notes"
printf '# mine now\n' >>"$odd/share/doc/kepstamp/examples/crontab"
cmake -D PREFIX="$odd" -P "$build/uninstall.cmake" >"$work/out" ||
  { cat "$work/out"; fail "the uninstall from $odd failed"; }
(cd "$odd" && find . | sort) >"$work/left"
sort >"$work/expected" <<'LIST'
.
./share
./share/doc
./share/doc/kepstamp
./share/doc/kepstamp/examples
./share/doc/kepstamp/examples/crontab
./share/doc/other-tool
./share/doc/other-tool/notes
./thesis.tex
LIST
diff -u "$work/expected" "$work/left" || fail "the uninstall from $odd"
grep -qF "Kept: $odd/share/doc/kepstamp/examples/crontab (changed since it was installed)" \
  "$work/out" || fail "the changed file is not named"

# A relative prefix and one with .., uninstalled by another spelling.
mkdir "$work/from"
(cd "$work/from" && cmake --install "$build" --prefix ../from/../rel >/dev/null)
(cd "$work" && cmake -D PREFIX=rel -P "$build/uninstall.cmake" >/dev/null) ||
  fail "a relative prefix cannot be uninstalled"
[ ! -e "$work/rel" ] || fail "left in a relative prefix: $(find "$work/rel")"

# A folder of the prefix made a link: nothing is removed through it, and
# the uninstall says so and fails.
linked=$work/linked
cmake --install "$build" --prefix "$linked" >/dev/null
mv "$linked/share/man" "$work/elsewhere"
ln -s ../../elsewhere "$linked/share/man"
status=0
cmake -D PREFIX="$linked" -P "$build/uninstall.cmake" >"$work/out" 2>&1 ||
  status=$?
[ "$status" -ne 0 ] || fail "an uninstall through a link succeeded"
grep -qF "Kept: $linked/share/man/man1/kepstamp.1 (reached through $linked/share/man, which is a link" \
  "$work/out" || { cat "$work/out"; fail "the link is not named"; }
[ -f "$work/elsewhere/man1/kepstamp.1" ] || fail "removed through a link"
[ ! -e "$linked/bin" ] || fail "what the link did not reach was kept"
