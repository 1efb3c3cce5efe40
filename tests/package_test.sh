#!/bin/sh
# Checks the Debian package without installing it: its control fields and
# contents with dpkg-deb, the extracted program (hardened as Debian builds
# are) and examples, and lintian, with its hardening notes.
# The Maintainer address is the packager's setting (KEPSTAMP_MAINTAINER):
# lintian's two tags about its mail host are suppressed here, and no other.
# Usage: package_test.sh DEB
set -eu
deb=$1
work=$(mktemp -d /tmp/kepstamp-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package_test: $*" >&2
  exit 1
}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(field Package)" = kepstamp ] || fail "Package is $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# libc alone: the C++ runtime is inside the binary.
field Depends | grep -Eqx 'libc6 \(>= [0-9.]+\)' ||
  fail "Depends is $(field Depends)"

dpkg-deb -c "$deb" | awk '{print $6}' | sort >"$work/contents"
sort >"$work/expected" <<'LIST'
./usr/
./usr/bin/
./usr/bin/kepstamp
./usr/bin/kepstamp-all
./usr/share/
./usr/share/doc/
./usr/share/doc/kepstamp/
./usr/share/doc/kepstamp/changelog.gz
./usr/share/doc/kepstamp/copyright
./usr/share/doc/kepstamp/README.md.gz
./usr/share/doc/kepstamp/examples/
./usr/share/doc/kepstamp/examples/crontab
./usr/share/doc/kepstamp/examples/kepstamp-all.service
./usr/share/doc/kepstamp/examples/kepstamp-all.timer
./usr/share/doc/kepstamp/examples/kepstamp-failure@.service
./usr/share/doc/kepstamp/examples/kepstamp-sales.service
./usr/share/doc/kepstamp/examples/kepstamp-sales.timer
./usr/share/doc/kepstamp/examples/kepstamp.list
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/kepstamp-all.1.gz
./usr/share/man/man1/kepstamp.1.gz
LIST
diff -u "$work/expected" "$work/contents" || fail "unexpected contents"

root=$work/root
dpkg-deb -x "$deb" "$root"
# Position independent, and bound at start so that relro leaves no table
# of the program writable (-z relro -z now).
program=$root/usr/bin/kepstamp
readelf -h "$program" | grep -Eq 'Type: +DYN ' || fail "the program is not PIE"
readelf -d "$program" >"$work/dynamic"
grep -Eq '\(FLAGS_1\) +Flags:.* PIE' "$work/dynamic" ||
  fail "the program is not PIE: $(grep FLAGS "$work/dynamic")"
grep -Eq '\(FLAGS\) +.*BIND_NOW' "$work/dynamic" ||
  fail "the program does not bind now: $(grep FLAGS "$work/dynamic")"
readelf -l "$program" | grep -q GNU_RELRO || fail "the program has no relro"
zcat "$root/usr/share/doc/kepstamp/README.md.gz" | head -n 1 |
  grep -qx '# kepstamp' || fail "the README is not kepstamp's"
[ "$("$root/usr/bin/kepstamp" --version)" = "kepstamp $version" ] ||
  fail "the packaged program is not version $version"
# A version that NEWS has not dated yet is UNRELEASED, as Debian marks it.
zcat "$root/usr/share/doc/kepstamp/changelog.gz" | head -n 1 |
  grep -Eqx "kepstamp \($version\) (unstable|UNRELEASED); urgency=medium" ||
  fail "the changelog does not start with version $version"
grep -qx 'Copyright: [0-9]* the kepstamp authors' \
  "$root/usr/share/doc/kepstamp/copyright" || fail "no copyright line"
# The examples name the program where the package puts it.
examples=$root/usr/share/doc/kepstamp/examples
grep -q '&& /usr/bin/kepstamp SALES /C$' "$examples/crontab" ||
  fail "the cron line does not name /usr/bin/kepstamp"
grep -qx 'ExecStart=/usr/bin/kepstamp SALES /C' \
  "$examples/kepstamp-sales.service" || fail "the service's ExecStart"
# shellcheck disable=SC2016 # the text itself, not expanded
grep -qx 'program=${KEPSTAMP:-/usr/bin/kepstamp}' "$root/usr/bin/kepstamp-all" ||
  fail "kepstamp-all does not default to /usr/bin/kepstamp"
if grep -rl '@KEPSTAMP' "$root"; then fail "a template was left unfilled"; fi

# The extracted program and wrapper do a copying run.
mkdir "$work/data"
printf 'ledger\n' >"$work/data/SALES.001"
printf '%s SALES /D\n' "$work/data" >"$work/list"
KEPSTAMP=$root/usr/bin/kepstamp sh "$root/usr/bin/kepstamp-all" "$work/list" ||
  fail "kepstamp-all failed"
ls "$work/data"/SS*.001 >/dev/null || fail "no copy made"
grep -q '^SALES was Copied to SS' "$work/data/Kepstamp.log" || fail "no log line"

# lintian prints only what it finds; run as root it also warns about that
# on standard error, which is not a finding.
report=$(lintian --fail-on error,warning \
  --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog \
  "$deb" 2>"$work/lintian.err") || {
  echo "$report"
  cat "$work/lintian.err" >&2
  fail "lintian failed"
}
[ -z "$report" ] || { echo "$report"; fail "lintian reported the above"; }
# Its notes on hardening are only information, yet a Debian build has none.
lintian --display-info "$deb" 2>/dev/null | grep ': hardening-' &&
  fail "lintian notes the hardening above"
echo "package_test: $deb checked, not installed"
