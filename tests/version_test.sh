#!/bin/sh
# The project's version (CMake's project(VERSION)) is the one that the
# program, the manual pages' footer, the first heading of NEWS and the
# package named in the README all show.
# Usage: version_test.sh VERSION PROGRAM BUILD_DIR SOURCE_DIR
set -u
version=$1 program=$2 build=$3 source=$4
status=0
fail() {
  echo "version_test: $*" >&2
  status=1
}
[ "$("$program" --version)" = "kepstamp $version" ] ||
  fail "the program says $("$program" --version)"
for page in kepstamp.1 kepstamp-all.1; do
  grep -qx ".Os kepstamp $version" "$build/man/$page" ||
    fail "the manual page $page: $(grep '^\.Os' "$build/man/$page")"
done
head -n 1 "$source/NEWS" | grep -q "^kepstamp $version (" ||
  fail "NEWS starts with: $(head -n 1 "$source/NEWS")"
grep -qF "kepstamp_${version}_" "$source/README.md" ||
  fail "the README names another package: $(grep -o 'kepstamp_[^ ]*\.deb' "$source/README.md")"
exit "$status"
