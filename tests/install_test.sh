#!/bin/sh
# Installs the build into a fresh prefix and runs the installed program.
# Usage: install_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
prefix=$(mktemp -d /tmp/kepstamp-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kepstamp"
test -f "$prefix/share/man/man1/kepstamp.1"
test "$("$prefix/bin/kepstamp" --version)" = "kepstamp $version"

mkdir "$prefix/data"
cd "$prefix/data"
printf 'ledger\n' >SALES.001
"$prefix/bin/kepstamp" SALES /D
ls SS*.001 >/dev/null
grep -q '^SALES was Copied to SS' Kepstamp.log
