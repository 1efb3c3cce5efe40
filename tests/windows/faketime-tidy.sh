# Sourced by the scripts that run wine with libfaketime preloaded.
#
# libfaketime makes a shared memory object and a semaphore in /dev/shm for
# each process it starts in, and removes them when the process ends through
# exit(); a wine process ends without that, and would leave both behind.
# faketime_mark notes which exist; faketime_tidy then removes the ones made
# since, by processes of this user that have ended. A wine process may
# still be going away when the program it ran has been waited for: it is
# given a moment. A shell run with libfaketime preloaded leaves its own too
# (dash ends through _exit), shared by all it started: the caller's own
# entries go as well, so faketime_tidy comes last.

faketime_mark() {
  faketime_before=" $(ls /dev/shm 2>/dev/null |
    grep -E '^(sem\.)?faketime_(shm|sem)_[0-9]+$' | tr '\n' ' ' || true)"
}

faketime_tidy() {
  # What runs from here on must not open the objects that go.
  unset LD_PRELOAD FAKETIME_SHARED
  for faketime_entry in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [ -O "$faketime_entry" ] || continue
    faketime_name=${faketime_entry##*/}
    faketime_pid=${faketime_name##*_}
    case $faketime_pid in '' | *[!0-9]*) continue ;; esac
    if [ "$faketime_pid" != $$ ]; then
      case $faketime_before in *" $faketime_name "*) continue ;; esac
    fi
    faketime_wait=0
    [ "$faketime_pid" = $$ ] && faketime_wait=20
    while [ "$faketime_pid" != $$ ] && kill -0 "$faketime_pid" 2>/dev/null && [ $faketime_wait -lt 20 ]; do
      sleep 0.05
      faketime_wait=$((faketime_wait + 1))
    done
    if [ "$faketime_pid" = $$ ] || ! kill -0 "$faketime_pid" 2>/dev/null; then
      rm -f "$faketime_entry"
    fi
  done
}
