#!/bin/sh
# Reads back the resources of kepstamp.exe with the resource compiler: the
# application manifest (well-formed; long paths, Windows 10 and later, run
# as the user who starts it) and the version resource (product, company and
# the project's version).
# Usage: resources_test.sh WINDRES PROGRAM.exe VERSION
set -u
windres=$1
program=$2
version=$3
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
resources=$("$windres" -i "$program" -O rc) || {
  echo "FAIL: $windres cannot read the resources of $program"
  exit 1
}

# The manifest, from the strings of its RT_MANIFEST resource (24); printf,
# not echo, which would turn their "\n" into line ends.
manifest=$(printf '%s\n' "$resources" | sed -n '/^1 24 /,/^END/p' |
  sed -n 's/^ *"\(.*\)"$/\1/p' | sed -e 's/""/"/g' -e 's/\\n$//')
[ -n "$manifest" ] || fail "no application manifest"
# Windows starts no program whose manifest it cannot parse.
if command -v xmllint >/dev/null 2>&1; then
  printf '%s\n' "$manifest" | xmllint --noout - ||
    fail "the manifest is not well-formed"
else
  fail "xmllint (Debian package libxml2-utils) is not installed"
fi
one_line=$(printf '%s\n' "$manifest" | tr -s ' \n' '  ')
for part in '<ws2:longPathAware>true</ws2:longPathAware>' \
    'xmlns:ws2="http://schemas.microsoft.com/SMI/2016/WindowsSettings"' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
    "name=\"kepstamp\" version=\"$version.0\""; do
  case $one_line in
    *"$part"*) ;;
    *) fail "the manifest lacks $part" ;;
  esac
done

# The version resource, with the version in numbers and in words.
numbers="$(echo "$version" | sed "s/\./, /g"), 0"
for part in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
    "VALUE \"ProductName\", \"kepstamp\"" \
    "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"OriginalFilename\", \"kepstamp.exe\"" \
    'VALUE "CompanyName", "the kepstamp authors"' \
    'VALUE "Translation", 0x409, 1200'; do
  printf '%s\n' "$resources" | grep -qF "$part" ||
    fail "the version resource lacks $part"
done

[ $failures -eq 0 ] || exit 1
echo "manifest and version $version present"
