#!/bin/sh
# Fails when the end-to-end tests of one build left anything on the machine:
# a folder under /tmp, a libfaketime semaphore or shared memory in /dev/shm,
# or a mount. All of them carry the build's tag in their names.
# Usage: left_behind_check.sh TAG
set -u
tag=$1
left=$(
  for path in /tmp/kepstamp-*-"$tag"-* /dev/shm/*faketime_*-"$tag"-*; do
    [ -e "$path" ] && echo "$path"
  done
  grep -F -e "-$tag-" /proc/self/mounts
)
if [ -n "$left" ]; then
  echo "the end-to-end tests left behind:"
  echo "$left"
  exit 1
fi
