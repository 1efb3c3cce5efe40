#!/bin/sh
# Builds the program as a user does from a fresh clone (Release, default
# options), once per compiler given, on a machine where GoogleTest cannot be
# found: configuring must not look for it, and the build must not print a
# single warning.
# Usage: release_build_test.sh SOURCE_DIR CXX...
set -eu
source=$1
shift
work=$(mktemp -d /tmp/kepstamp-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
for cxx in "$@"; do
  build=$work/$(basename "$cxx")
  # CMAKE_DISABLE_FIND_PACKAGE_GTest makes any find_package(GTest) fail.
  if ! cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
      --no-warn-unused-cli >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "$cxx: configuring failed"
    exit 1
  fi
  if grep -i 'gtest' "$build/CMakeCache.txt" |
      grep -v '^CMAKE_DISABLE_FIND_PACKAGE_GTest:'; then
    echo "$cxx: configuring looked for GoogleTest"
    status=1
  fi
  if ! cmake --build "$build" -j 4 >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "$cxx: the build failed"
    exit 1
  fi
  # Ninja's progress lines name the files built (app/warnings.cpp), not
  # what the compiler said of them.
  if cat "$work/configure.log" "$work/build.log" |
    grep -Ev '^\[[0-9]+/[0-9]+\] ' | grep -Ei 'warning'; then
    echo "$cxx: the Release build printed warnings"
    status=1
  fi
done
exit "$status"
