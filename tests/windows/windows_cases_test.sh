#!/bin/sh
# The Windows build's own end-to-end cases, run under wine with the clock
# set by libfaketime: the read-only attribute on a member, a target and the
# log, a target held open by a viewer, runs at once, record files with a
# second hard link, hidden and system files that are not members, a member
# and a log held by another program, a log locked by another program (the
# wait ends), a folder whose names pass MAX_PATH, the key prompt on a
# console, a batch file that reads %ERRORLEVEL%, a preview that finds a
# problem and the line on standard error that explains a failure, a run in
# the Windows and System folders, the contributed batch file that runs
# several file sets (awkward folder names, installed in Program Files) and
# the shipped task's logon and command.
# Usage: windows_cases_test.sh WINE KEPSTAMP.EXE HOLD_FILE.EXE LIBFAKETIME
#        [KEPSTAMP-ALL.BAT LAUNCH.EXE]
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
wine=$1
exe=$(absolute "$2")
hold=$(absolute "$3")
faketime=$4
run_all=${5:+$(absolute "$5")}
launch=${6:+$(absolute "$6")}
[ -n "$faketime" ] || { echo "libfaketime not found: skipped"; exit 77; }
# Only the one error of wine's that names a failed start is shown.
export WINEDEBUG=-all,err+virtual LC_ALL=C.UTF-8 WINEDLLOVERRIDES='mscoree,mshtml='
: "${WINEPREFIX:?WINEPREFIX must name the build folder's wine prefix}"

. "$(dirname "$0")/faketime-tidy.sh"
. "$(dirname "$0")/wine-start.sh"
faketime_mark
root=$(TMPDIR=/tmp mktemp -d /tmp/kepstamp-windows-test.XXXXXX) || exit 1
holders=
made_installed=
cleanup() {
  for pid in $holders; do kill "$pid" 2>/dev/null; done
  [ -z "$made_installed" ] || rm -rf "$WINEPREFIX/drive_c/Program Files/kepstamp"
  rm -f "$WINEPREFIX/drive_c/windows/KSTEST.001" \
    "$WINEPREFIX/drive_c/windows/system32/KSTEST.001"
  rm -rf "$root"
  faketime_tidy
}
trap cleanup EXIT
failures=0
fail() {
  printf 'FAIL: %s: %s\n' "$case_name" "$*"
  failures=$((failures + 1))
}

cr=$(printf '\r')
line="SALES was Copied to SALE0195 on 01/31/95 at 11:58 PM$cr"

# A fresh directory with two members, as the case's current directory.
start_case() {
  case_name=$1
  dir=$root/$1
  mkdir "$dir"
  printf 'ledger one\n' >"$dir/SALES.001"
  printf 'ledger two\n' >"$dir/SALES.002"
  # Modified before the runs' clock, as a set's members are: one modified
  # after the run's time is warned of.
  touch -d '1995-01-20 00:00 UTC' "$dir/SALES.001" "$dir/SALES.002"
}

# Runs kepstamp in the case's directory at the end of January 1995 (or at
# $when); sets
# $code and $out (the console text, CR LF kept). A start that wine failed
# before anything ran is made again (wine-start.sh).
run() {
  (cd "$dir" && wine_start "$root/.out" "$root/.err" \
    env LD_PRELOAD="$faketime" FAKETIME="${when:-1995-01-31 23:58:00}" \
    NO_FAKE_STAT=1 TZ=UTC timeout 120 "$wine" "$exe" "$@")
  code=$?
  out=$(cat "$root/.out"; echo "#")
  out=${out%#}
  cat "$root/.err" >&2
  rm -f "$root/.out" "$root/.err"
}

expect_file() {  # NAME CONTENT
  [ -f "$dir/$1" ] && [ "$(cat "$dir/$1"; echo x)" = "$2
x" ] || fail "$1 is not \"$2\""
}
expect_absent() {
  [ ! -e "$dir/$1" ] || fail "$1 exists"
}
expect_read_only() {  # what wine shows as the read-only attribute
  [ -z "$(find "$dir/$1" -perm /222)" ] || fail "$1 is not read-only"
}
expect_report() {  # CODE TEXT
  [ "$code" = 255 ] || fail "exit code $code, not 255"
  case $out in
    *"$cr
$1 in module KEPSTAMP at address $2$cr
") ;;
    *) fail "no report \"$1 ... $2\" ending in CR LF in: $out" ;;
  esac
}

# Starts the helper holding a file of the case's directory; waits until it
# holds it.
hold() {  # share|lock NAME
  rm -f "$dir/released"
  (cd "$dir" && exec "$wine" "$hold" "$1" "$2" released >"$dir/.held") &
  holders="$holders $!"
  tries=0
  until grep -q held "$dir/.held" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { fail "the helper never held $2"; return 1; }
    sleep 0.1
  done
}
release() {
  : >"$dir/released"
  wait
  holders=
  rm -f "$dir/released" "$dir/.held"
}

# A read-only member's copy is read-only, and the next copy replaces it, as
# does the first copy of a writable member over a read-only target.
start_case read-only-member-and-target
chmod a-w "$dir/SALES.001"  # what wine shows as the read-only attribute
printf 'older copy\n' >"$dir/SALE0195.002"
chmod a-w "$dir/SALE0195.002"
run SALES
[ "$code" = 0 ] && [ -z "$out" ] || fail "exit code $code, output: $out"
expect_file SALE0195.001 'ledger one'
expect_file SALE0195.002 'ledger two'
expect_read_only SALE0195.001
chmod u+w "$dir/SALES.001"
printf 'ledger one, later\n' >"$dir/SALES.001"
chmod a-w "$dir/SALES.001"
run SALES
[ "$code" = 0 ] && [ -z "$out" ] || fail "exit code $code, output: $out"
expect_file SALE0195.001 'ledger one, later'
expect_read_only SALE0195.001
expect_file Kepstamp.log "$line
$line"

# A target that a viewer or an indexer holds open, sharing even deletion,
# is replaced: at once where Windows renames with POSIX semantics, within
# the bounded wait elsewhere (wine), here once the viewer lets go.
start_case target-held-by-a-viewer
printf 'older copy\n' >"$dir/SALE0195.001"
if hold view SALE0195.001; then
  (sleep 3 && : >"$dir/released") &
  run SALES
  release
  [ "$code" = 0 ] && [ -z "$out" ] || fail "exit code $code, output: $out"
  expect_file SALE0195.001 'ledger one'
  expect_file Kepstamp.log "$line"
fi

# Several runs at once all make their copies and keep their lines.
start_case concurrent-runs
printf 'ledger three\n' >"$dir/SALES.003"
for i in 1 2 3 4 5 6 7 8; do
  (run SALES; printf '%s' "$code:$out" >"$root/concurrent.$i") &
done
wait
for i in 1 2 3 4 5 6 7 8; do
  [ "$(cat "$root/concurrent.$i")" = 0: ] ||
    fail "run $i: $(cat "$root/concurrent.$i")"
done
[ "$(grep -c "^$line\$" "$dir/Kepstamp.log")" = 8 ] ||
  fail "the log does not hold 8 lines: $(cat "$dir/Kepstamp.log")"
expect_file SALE0195.003 'ledger three'
ls -a "$dir" | grep -q '^\.kepstamp-' && fail "temporary files are left"

start_case read-only-log
printf 'earlier line\r\n' >"$dir/KEPSTAMP.LOG"
chmod a-w "$dir/KEPSTAMP.LOG"
run SALES
expect_report "Path/File access error" 0004:0010
expect_file KEPSTAMP.LOG "earlier line$cr"
expect_file SALE0195.001 'ledger one'
expect_absent Kepstamp.run

start_case hard-linked-record-files
printf 'private\r\n' >"$root/private-log"
printf 'private\r\n' >"$root/private-marker"
ln "$root/private-log" "$dir/Kepstamp.log"
run SALES
expect_report "Path/File access error" 0004:0010
[ "$(cat "$root/private-log")" = "private$cr" ] || fail "the linked log was written"
expect_file SALE0195.001 'ledger one'
rm "$dir/Kepstamp.log"
ln "$root/private-marker" "$dir/Kepstamp.run"
run SALES
expect_report "Path/File access error" 0005:0010
[ "$(cat "$root/private-marker")" = "private$cr" ] || fail "the linked marker was cut"

start_case hidden-and-system-files
printf 'ledger three\n' >"$dir/SALES.003"
(cd "$dir" && "$wine" cmd /c attrib +h SALES.002 && "$wine" cmd /c attrib +s SALES.003)
run SALES
[ "$code" = 0 ] && [ -z "$out" ] || fail "exit code $code, output: $out"
expect_file SALE0195.001 'ledger one'
expect_absent SALE0195.002
expect_absent SALE0195.003
expect_file Kepstamp.log "$line"
run SALES /P
case $out in
  *"SALES.002: not copied"*"SALES.003: not copied"*) ;;
  *) fail "the preview does not name the hidden and system files: $out" ;;
esac

start_case member-held-without-sharing
if hold share SALES.002; then
  run SALES
  release
  expect_report "Permission denied" 0003:0010
  case $out in
    "Cannot copy SALES.002 to SALE0195.002: "*) ;;
    *) fail "the held member is not named: $out" ;;
  esac
  expect_file SALE0195.001 'ledger one'
  expect_absent SALE0195.002
  expect_absent Kepstamp.log
fi

start_case log-held-without-sharing
printf 'earlier line\r\n' >"$dir/Kepstamp.log"
if hold share Kepstamp.log; then
  run SALES
  release
  expect_report "Permission denied" 0004:0010
  expect_file Kepstamp.log "earlier line$cr"
  expect_file SALE0195.002 'ledger two'
  expect_absent Kepstamp.run
fi

# A backup agent that holds the log for reading and shares only reading
# keeps every run from writing its line for a while. The catch-up's history
# is read all the same (through a handle that only reads); a hold of two
# seconds is waited out; one of fifteen fails the run after the wait, with
# no line after it, and the next run makes every period end it did not.
december="SALES was Copied to SALE1294 on 12/31/94 at 11:58 PM$cr"
for hold_for in 2 15; do
  start_case "log-shared-for-reading-only-for-$hold_for-seconds"
  printf '%s\n' "$december" >"$dir/Kepstamp.log"
  when="1995-02-28 23:58:00"
  if hold read Kepstamp.log; then
    (sleep "$hold_for"; : >"$dir/released") &
    run SALES /C
    release
    expect_file SALE0195.001 'ledger one'
    expect_file SALE0295.002 'ledger two'
    if [ "$hold_for" = 2 ]; then
      [ "$code" = 0 ] || fail "exit code $code, output: $out"
      expect_file Kepstamp.log "$december
SALES was Copied to SALE0195 on 02/28/95 at 11:58 PM$cr
SALES was Copied to SALE0295 on 02/28/95 at 11:58 PM$cr"
    else
      expect_report "Permission denied" 0004:0010
      expect_file Kepstamp.log "$december"
      expect_absent Kepstamp.run
      when="1995-03-01 08:00:00"
      run SALES /C
      [ "$code" = 0 ] && [ -z "$out" ] ||
        fail "the next run: exit code $code, output: $out"
      expect_file Kepstamp.log "$december
SALES was Copied to SALE0195 on 03/01/95 at 8:00 AM$cr
SALES was Copied to SALE0295 on 03/01/95 at 8:00 AM$cr"
      [ -f "$dir/Kepstamp.run" ] && [ ! -s "$dir/Kepstamp.run" ] ||
        fail "no empty marker after the next run"
    fi
  fi
  when=
done

start_case log-locked-by-another-program
printf 'earlier line\r\n' >"$dir/Kepstamp.log"
if hold lock Kepstamp.log; then
  began=$(date +%s)
  run SALES
  waited=$(($(date +%s) - began))
  release
  expect_report "Permission denied" 0004:0020
  [ $waited -ge 5 ] && [ $waited -le 40 ] ||
    fail "the lock was waited for $waited seconds, not about 10"
  expect_file Kepstamp.log "earlier line$cr"
  expect_file SALE0195.001 'ledger one'
  expect_absent Kepstamp.run
fi

start_case batch-file-errorlevel
cp "$exe" "$dir/kepstamp.exe"
cat >"$dir/check.bat" <<'BATCH'
@echo off
kepstamp SALES
if not "%ERRORLEVEL%"=="0" exit /b 10
kepstamp BAD*NAME > report.txt
if not "%ERRORLEVEL%"=="255" exit /b 11
echo batch ok
exit /b 0
BATCH
sed -i "s/\$/$cr/" "$dir/check.bat"
out=$(cd "$dir" && LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" \
  NO_FAKE_STAT=1 TZ=UTC timeout 120 "$wine" cmd /c check.bat)
code=$?
[ "$code" = 0 ] || fail "the batch file ended with $code: $out"
case $out in *"batch ok"*) ;; *) fail "the batch file said: $out" ;; esac
expect_file SALE0195.001 'ledger one'
expect_file report.txt "$cr
Bad file name in module KEPSTAMP at address 0002:0010$cr"

# On a console (wine makes one on a terminal) the report waits for a key.
if command -v script >/dev/null 2>&1; then
  start_case key-prompt-on-a-console
  # The key is typed once the prompt shows (keys typed before it are thrown
  # away, as they should be), however long wine takes to get there.
  out=$(cd "$dir" && {
    timeout 120 sh -c 'until grep -q "Hit any key" "$1" 2>/dev/null; do
      sleep 0.1; done' sh "$dir/typescript"
    printf 'x'
  } | timeout 120 script -fqec "'$wine' '$exe' 'BAD*'" "$dir/typescript"
    echo "#$?")
  code=${out##*#}
  [ "$code" = 255 ] || fail "exit code $code, not 255"
  case $(printf '%s' "$out" | tr -d '\r' | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g') in
    *"Bad file name in module KEPSTAMP at address 0002:0010"*"Hit any key to return to system"*) ;;
    *) fail "no key prompt after the report: $out" ;;
  esac
fi

# A folder whose path, with a member's name, is longer than MAX_PATH (260
# characters); the folder itself must stay shorter, to be a current
# directory at all.
start_case long-path
long=$dir
while [ ${#long} -lt 236 ]; do long=$long/a-folder-name-of-some-length; done
long=$(echo "$long" | cut -c1-248)
mkdir -p "$long"
printf 'deep ledger\n' >"$long/SALES.001"
whole=$dir
dir=$long
run SALES
[ "$code" = 0 ] && [ -z "$out" ] || fail "exit code $code, output: $out"
expect_file SALE0195.001 'deep ledger'
expect_file Kepstamp.log "$line"
dir=$whole

# Wine shows the root of the POSIX tree as drive Z:.
windows_path() { echo "Z:$1" | tr / '\\'; }

# The preview looks at what the run would meet: a read-only log is a
# problem, and the preview ends with 1; the run then fails, and says on
# standard error what failed, in which folder and why.
start_case preview-problems-and-diagnostics
printf 'earlier line\r\n' >"$dir/KEPSTAMP.LOG"
chmod a-w "$dir/KEPSTAMP.LOG"
run SALES /P
[ "$code" = 1 ] || fail "the preview ended with $code, not 1: $out"
case $out in
  *"Problems:$cr
  KEPSTAMP.LOG cannot be read and written: "*"$cr
") ;;
  *) fail "the preview does not name the read-only log: $out" ;;
esac
expect_absent SALE0195.001
err=$(cd "$dir" && LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" \
  NO_FAKE_STAT=1 TZ=UTC timeout 120 "$wine" "$exe" SALES 2>&1 >/dev/null)
case $err in
  "kepstamp: cannot write KEPSTAMP.LOG in $(windows_path "$dir"): Access "*" (Path/File access error at 0004:0010)$cr") ;;
  *) fail "standard error does not say what failed: $err" ;;
esac
expect_file KEPSTAMP.LOG "earlier line$cr"

# A run in Windows' own folders (where a task whose "Start in" folder is
# lost, or cmd refused a UNC folder, starts) writes nothing there and says
# why: here the wine prefix's Windows and System folders, each with a
# member of the set.
for folder in windows windows/system32; do
  case_name=in-$(echo "$folder" | tr / -)
  dir=$WINEPREFIX/drive_c/$folder
  printf 'system ledger\n' >"$dir/KSTEST.001"
  before=$(ls -a "$dir")
  err=$(cd "$dir" && LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" \
    NO_FAKE_STAT=1 TZ=UTC timeout 120 "$wine" "$exe" KSTEST /C 2>&1 \
    >"$root/.out")
  code=$?
  out=$(cat "$root/.out"; echo "#")
  out=${out%#}
  expect_report "Path not found" 0002:0030
  case $folder in
    windows) said="the Windows folder" ;;
    *) said="the System folder" ;;
  esac
  case $err in
    "kepstamp: cannot read the directory C:\\"*": it is $said, where kepstamp writes nothing ("*) ;;
    *) fail "standard error does not say why: $err" ;;
  esac
  [ "$(ls -a "$dir")" = "$before" ] || fail "files were written in $folder"
  rm -f "$dir/KSTEST.001" "$root/.out"
done

if [ -n "$run_all" ]; then
  # Folders whose names cmd would take apart or expand (a blank, & ^ % !
  # and parentheses), each beside the folder it would become if it were
  # expanded again or its caret or ! taken away, and a missing one: each is
  # named whole, no part of one runs as a command, and every set runs after
  # one that failed.
  start_case batch-file-for-several-sets
  for folder in 'data two' 'R&D' 'P%Q%R' PXXR 'A^B' AB 'Sales (2024)' \
      '50!' 50; do
    mkdir "$dir/$folder"
    printf 'ledger of %s\n' "$folder" >"$dir/$folder/SALES.001"
  done
  printf 'stock\n' >"$dir/data two/STOCK.001"
  cp "$exe" "$dir/kepstamp.exe"
  cp "$run_all" "$dir/kepstamp-all.bat"
  here=$(windows_path "$dir")
  {
    printf '; the sets\r\n\r\n%s | SALES /C\r\n' "$here"
    printf '%s\\data two    | STOCK /D\r\n' "$here"
    printf '%s\\R&D | SALES\r\n%s\\P%%Q%%R | SALES\r\n' "$here" "$here"
    printf '%s\\A^B|SALES\r\n%s\\Sales (2024)   | SALES\r\n' "$here" "$here"
    printf '%s\\50! | SALES /D\r\n' "$here"
  } >"$dir/good.txt"
  {
    printf '%s | BAD*NAME\r\n%s\\R&D | BAD*NAME\r\n' "$here" "$here"
    printf '%s\\No&Such | SALES\r\n%s\\A^B SALES\r\n' "$here" "$here"
    printf '%s\\data two | STOCK /D' "$here"  # the last line without its end
  } >"$dir/bad.txt"
  for list in good bad; do
    out=$(cd "$dir" && Q=XX LD_PRELOAD=$faketime \
      FAKETIME="1995-01-31 23:58:00" NO_FAKE_STAT=1 TZ=UTC timeout 120 \
      "$wine" cmd /c kepstamp-all.bat $list.txt 2>&1)
    eval "${list}_code=$?"
    eval "${list}_out=\$out"
  done
  [ "$good_code" = 0 ] ||
    fail "all sets succeeded, yet it ended with $good_code: $good_out"
  [ "$bad_code" = 255 ] || fail "a set failed, yet it ended with $bad_code"
  expect_file SALE0195.001 'ledger one'
  expect_file "data two/SK013195.001" 'stock'
  for folder in 'R&D' 'P%Q%R' 'A^B' 'Sales (2024)'; do
    expect_file "$folder/SALE0195.001" "ledger of $folder"
  done
  expect_file "50!/SS013195.001" 'ledger of 50!'
  for folder in PXXR AB 50; do
    [ -z "$(ls "$dir/$folder" | grep -v '^SALES\.001$')" ] ||
      fail "kepstamp ran in $folder: $(ls "$dir/$folder")"
  done
  case $(cat "$dir/data two/Kepstamp.log") in
    *STOCK*STOCK*) ;;
    *) fail "the last set did not run after the failed ones" ;;
  esac
  for said in "kepstamp failed in \"$here\"" \
      "kepstamp failed in \"$here\\R&D\"" "no folder \"$here\\No&Such\"" \
      "no bar between a folder and kepstamp's arguments in \"$here\\A^B SALES\""; do
    case $bad_out in
      *"kepstamp-all: $said"*) ;;
      *) fail "the batch file did not say: $said, but: $bad_out" ;;
    esac
  done
  case $good_out$bad_out in
    *recogni*) fail "a part of a name ran as a command: $good_out$bad_out" ;;
  esac

  # Unpacked as the zip's README says (kepstamp.exe and kepstamp-all.bat
  # in C:\Program Files\kepstamp, the list beside them) and started as the
  # task starts it, in the System folder: the batch file finds the program
  # and its list beside itself.
  start_case unpacked-in-program-files
  installed="$WINEPREFIX/drive_c/Program Files/kepstamp"
  if [ -e "$installed" ]; then
    fail "$installed exists already"
  else
    made_installed=yes
    mkdir "$installed"
    cp "$exe" "$installed/kepstamp.exe"
    cp "$run_all" "$installed/kepstamp-all.bat"
    printf '%s | SALES /C\r\n' "$(windows_path "$dir")" \
      >"$installed/kepstamp-list.txt"
    out=$(cd "$WINEPREFIX/drive_c/windows/system32" &&
      LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" NO_FAKE_STAT=1 \
      TZ=UTC timeout 120 "$wine" cmd /c \
      'C:\Program Files\kepstamp\kepstamp-all.bat' 2>&1)
    code=$?
    [ "$code" = 0 ] || fail "it ended with $code: $out"
    expect_file SALE0195.001 'ledger one'
    expect_file Kepstamp.log "$line"
    rm -rf "$installed"
  fi

  # On a console, a set that fails does not wait for a key: the batch file
  # gives kepstamp no console input, as a scheduled task must.
  if command -v script >/dev/null 2>&1; then
    start_case batch-file-on-a-console
    cp "$exe" "$dir/kepstamp.exe"
    cp "$run_all" "$dir/kepstamp-all.bat"
    printf '%s | BAD*NAME\r\n' "$(windows_path "$dir")" >"$dir/list.txt"
    out=$(cd "$dir" && { sleep 3; printf 'x'; } | timeout 60 script -qec \
      "'$wine' cmd /c kepstamp-all.bat list.txt" /dev/null; echo "#$?")
    code=${out##*#}
    [ "$code" = 255 ] || fail "exit code $code, not 255"
    case $out in
      *"Hit any key"*) fail "kepstamp waited for a key: $out" ;;
      *"Bad file name in module KEPSTAMP at address 0002:0010"*) ;;
      *) fail "no report: $out" ;;
    esac

    # The network folder's task, as the task's XML gives its command: cmd
    # started by Task Scheduler with that very line (no prompt parses it),
    # in the System folder, enters the folder with pushd, here a local
    # folder whose name cmd would take apart if it stood unquoted.
    start_case scheduled-task-with-pushd
    task=$(dirname "$run_all")/kepstamp-sales.xml
    mkdir "$dir/R&D (1) 50!"
    printf 'research\n' >"$dir/R&D (1) 50!/SALES.001"
    cp "$exe" "$dir/kepstamp.exe"
    command=$(sed -n 's:.*<Arguments>\(/c "pushd .*\)</Arguments>.*:\1:p' \
      "$task" | sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g')
    share='\\server\share\Accounts'
    program='C:\Program Files\kepstamp\kepstamp.exe'
    case $command in
      *"\"$share\""*"\"$program\""*) ;;
      *) fail "no pushd line for a network folder in the task: $command" ;;
    esac
    command=${command%%"$share"*}$(windows_path "$dir")\\R\&D\ \(1\)\ 50!${command#*"$share"}
    command=${command%%"$program"*}$(windows_path "$dir")\\kepstamp.exe${command#*"$program"}
    out=$(cd "$WINEPREFIX/drive_c/windows/system32" &&
      LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" NO_FAKE_STAT=1 \
      TZ=UTC timeout 120 "$wine" "$launch" 'C:\windows\system32\cmd.exe' \
      "$command" 2>&1)
    code=$?
    [ "$code" = 0 ] || fail "it ended with $code: $out"
    expect_file "R&D (1) 50!/SALE0195.001" 'research'

    # Nor does the shipped task's command: cmd /c with the program's input
    # from NUL, here with this kepstamp.exe and a log it cannot write.
    start_case scheduled-task-on-a-console
    cp "$exe" "$dir/kepstamp.exe"
    printf 'earlier line\r\n' >"$dir/Kepstamp.log"
    chmod a-w "$dir/Kepstamp.log"
    task=$(dirname "$run_all")/kepstamp-sales.xml
    # The task as Task Scheduler reads it: well-formed, with a stored
    # password's logon (which reaches network folders and encrypted files).
    xmllint --noout "$task" || fail "the task's XML is not well-formed"
    task_field() {
      xmllint --xpath "string(//*[local-name()='$1'])" "$task"
    }
    [ "$(task_field LogonType)" = Password ] ||
      fail "the task logs on as $(task_field LogonType), not with a password"
    arguments=$(task_field Arguments)
    program='C:\Program Files\kepstamp\kepstamp.exe'
    case $arguments in
      *"$program"*) ;;
      *) fail "the task does not start $program: $arguments" ;;
    esac
    printf '@cmd %s%s%s\r\n' "${arguments%%"$program"*}" \
      "$(windows_path "$dir")\\kepstamp.exe" "${arguments#*"$program"}" \
      >"$dir/task.bat"
    out=$(cd "$dir" && { sleep 3; printf 'x'; } |
      LD_PRELOAD=$faketime FAKETIME="1995-01-31 23:58:00" NO_FAKE_STAT=1 \
      TZ=UTC timeout 60 script -qec "'$wine' cmd /c task.bat" /dev/null
      echo "#$?")
    code=${out##*#}
    [ "$code" = 255 ] || fail "exit code $code, not 255: $out"
    case $out in
      *"Hit any key"*) fail "kepstamp waited for a key: $out" ;;
      *"Path/File access error in module KEPSTAMP at address 0004:0010"*) ;;
      *) fail "no report: $out" ;;
    esac
  fi
fi

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all Windows cases passed"
