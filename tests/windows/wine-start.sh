# Sourced by the scripts that start programs under wine.
#
# Wine's start of a process fails now and then on a loaded machine before
# the program runs: "failed to map the shared user data" (conflicting
# addresses at the fixed address of the user shared data), and the wine
# process ends with 1 having run nothing of the program. wine_start runs a
# command with its standard output and error in the files given and starts
# it again, a few times, when that is how it ended; the line is wine's, not
# the program's, and is taken out of the error file. It answers the
# command's exit code. (A process that a wine program starts fails the same
# way: the test launcher starts kepstamp again itself.)
# WINEDEBUG must show wine's virtual-memory errors: -all,err+virtual.
#   wine_start OUT ERR COMMAND [ARGUMENT...]

wine_start_failed='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data'

wine_start() {
  wine_start_out=$1
  wine_start_err=$2
  shift 2
  wine_start_attempt=1
  while :; do
    "$@" >"$wine_start_out" 2>"$wine_start_err"
    wine_start_code=$?
    if [ "$wine_start_code" = 1 ] && [ ! -s "$wine_start_out" ] &&
      grep -q "$wine_start_failed" "$wine_start_err" &&
      [ "$wine_start_attempt" -lt 5 ]; then
      wine_start_attempt=$((wine_start_attempt + 1))
      sleep 0.1
      continue
    fi
    break
  done
  sed -i "/$wine_start_failed/d" "$wine_start_err"
  return "$wine_start_code"
}
