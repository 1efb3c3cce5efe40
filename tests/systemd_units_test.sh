#!/bin/sh
# Checks the installed example systemd units, for one file set and for
# kepstamp-all: each timer fires late in the day and catches up after the
# machine was off, the one set's service passes /C, kepstamp-all's runs the
# list and may write exactly the directories of the example list, a missing
# directory cannot fail a whole service, each service names the failure
# unit, which mails the failed unit's status or else writes it to the
# journal, and systemd-analyze verifies them all as shipped.
# Exits 77 (skipped) without systemd-analyze.
# Usage: systemd_units_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: skipped"
  exit 77
fi
work=$(mktemp -d /tmp/kepstamp-units.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "systemd_units_test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$work/prefix" >/dev/null
examples=$work/prefix/share/doc/kepstamp/examples

# A copy taken at midnight would miss the whole of a period's last day.
for timer in kepstamp-sales.timer kepstamp-all.timer; do
  calendar=$(sed -n 's/^OnCalendar=//p' "$examples/$timer")
  systemd-analyze calendar "$calendar" >"$work/calendar" ||
    fail "$timer: OnCalendar=$calendar does not parse"
  grep -Eq 'Next elapse: .* 23:55:00' "$work/calendar" || {
    cat "$work/calendar"
    fail "$timer does not fire at 23:55"
  }
  grep -qx 'Persistent=true' "$examples/$timer" ||
    fail "$timer does not run a missed time at the next start"
done
grep -Eqx 'ExecStart=/.*/kepstamp SALES /C' "$examples/kepstamp-sales.service" ||
  fail "the service does not catch up with /C"
grep -qx "ExecStart=$work/prefix/bin/kepstamp-all /etc/kepstamp.list" \
  "$examples/kepstamp-all.service" || fail "kepstamp-all's service"

# Every path a service may write starts with "-" (a missing directory fails
# its own set, not the service), and kepstamp-all's are the directories of
# the example list, no more and no fewer.
for service in kepstamp-sales.service kepstamp-all.service; do
  paths=$(sed -n 's/^ReadWritePaths=//p' "$examples/$service")
  [ -n "$paths" ] ||
    fail "$service has ProtectSystem=strict but no ReadWritePaths="
  for path in $paths; do
    case $path in -/*) ;; *) fail "$service: ReadWritePaths=$path has no -" ;; esac
  done
  grep -qx 'OnFailure=kepstamp-failure@%n.service' "$examples/$service" ||
    fail "$service names no failure unit"
done
sed -n 's/^ReadWritePaths=//p' "$examples/kepstamp-all.service" |
  tr ' ' '\n' | sed 's/^-//' | sort -u >"$work/writable"
awk '$1 !~ /^#/ && NF { print $1 }' "$examples/kepstamp.list" |
  sort -u >"$work/listed"
diff -u "$work/listed" "$work/writable" ||
  fail "kepstamp-all.service's ReadWritePaths= are not the list's directories"

# The failure unit's command, as systemd runs it for kepstamp-all.service
# on the host "ledger": its lines joined, the specifiers and $$ replaced.
# systemctl and sendmail are stand-ins that record what they were given;
# the command needs nothing else of PATH.
command=$(sed -e ':join' -e '/\\$/{N;s/\\\n/ /;b join' -e '}' \
  "$examples/kepstamp-failure@.service" | sed -n 's/^ExecStart=//p' |
  sed -e 's/%i/kepstamp-all.service/g' -e 's/%H/ledger/g' \
    -e 's/\$\$/$/g' -e 's/%%/%/g')
[ -n "$command" ] || fail "the failure unit has no ExecStart="
mkdir "$work/bin"
cat >"$work/bin/systemctl" <<'EOF'
#!/bin/sh
echo "systemctl $*"
echo "kepstamp-all: kepstamp STOCK /D in /srv/stock failed (exit status 255)"
exit 3
EOF
cat >"$work/bin/sendmail" <<EOF
#!/bin/sh
echo "sendmail \$*" >"$work/mail"
/bin/cat >>"$work/mail"
exit \${SENDMAIL_STATUS:-0}
EOF
chmod +x "$work/bin/systemctl" "$work/bin/sendmail"
notify() {
  (PATH=$work/bin MAILTO=$1 SENDMAIL_STATUS=$2 && export PATH MAILTO \
    SENDMAIL_STATUS && eval "$command") >"$work/journal" 2>&1 ||
    fail "the failure unit failed: $(cat "$work/journal")"
}
status_lines='systemctl status --full --no-pager --lines=50 -- kepstamp-all.service
kepstamp-all: kepstamp STOCK /D in /srv/stock failed (exit status 255)'

notify accounts@example.org 0
printf '%s\n' "sendmail -i -t" "To: accounts@example.org" \
  "Subject: kepstamp-all.service failed on ledger" \
  "Auto-Submitted: auto-generated" "" "$status_lines" >"$work/expected"
diff -u "$work/expected" "$work/mail" || fail "the mail is not the status"
[ ! -s "$work/journal" ] || fail "a mail sent, yet: $(cat "$work/journal")"

# A mailer that fails, and none at all: the status goes to the journal.
printf '%s\n' \
  "kepstamp-all.service failed on ledger (no mail sent: no sendmail, or it failed):" \
  "$status_lines" >"$work/expected"
notify root 75
diff -u "$work/expected" "$work/journal" || fail "a failed mail is lost"
rm "$work/bin/sendmail"
notify root 0
diff -u "$work/expected" "$work/journal" || fail "without sendmail, no word"
grep -qx 'SyslogLevel=err' "$examples/kepstamp-failure@.service" ||
  fail "the failure unit's word is not at priority err"

# As shipped, a missing directory or user included, and the failure unit
# for each service.
cd "$examples"
output=$(systemd-analyze verify --man=no kepstamp-sales.service \
  kepstamp-sales.timer kepstamp-all.service kepstamp-all.timer \
  kepstamp-failure@kepstamp-all.service \
  kepstamp-failure@kepstamp-sales.service 2>&1) ||
  { echo "$output"; exit 1; }
if [ -n "$output" ]; then
  echo "$output"
  exit 1
fi
