#!/usr/bin/env bash
# What the built program tells systemd, read from NOTIFY_SOCKET by a listener:
# - READY=1 before a start-up box waits for the operator (the refusal of an empty
#   command line, the error window), so that a unit's start timeout never kills a
#   start-up that waits and starts it again in a loop;
# - on a normal start READY=1 once the tables are loaded, STATUS= with the next
#   buzzer and aux items and the circuit's state, WATCHDOG=1 at half the interval
#   systemd gives (WATCHDOG_USEC=2 s: every second), none while the dispatch's thread
#   stands still (held by the test build's QUELLMARK_TEST_ENGINE_HOLD gate), and
#   again after it; STOPPING=1 when SIGTERM ends it.
source "$(dirname "$0")/lib.sh"
start_display

# count_in <from> <to> <message>: the messages that arrived between two moments.
count_in() {
    awk -v from="$1" -v to="$2" -v msg="$3" '$1 > from && $1 < to && $2 == msg { n++ } END { print n + 0 }' \
        "$NOTIFY_LOG"
}
now() { date +%s.%N; }

# --- a start-up that waits for the operator is ready first ---------------------
listen_for_notify refusal
"$QUELLMARK" >"$E2E_TMP/refusal.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
box=$(wait_for_window ".") || fail "refusal box not on screen"
wait_for_log "$NOTIFY_LOG" "READY=1" 5 || fail "the refusal box is up, systemd not told ready"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null || xdotool key Return
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "refused start ended with $rc"

listen_for_notify error
"$QUELLMARK" 99999 C: >"$E2E_TMP/error.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^Application Error$") || fail "no error window"
wait_for_log "$NOTIFY_LOG" "READY=1" 5 || fail "the error window is up, systemd not told ready"
xdotool windowactivate --sync "$win" key --clearmodifiers Return 2>/dev/null || xdotool key Return
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 1 ] || fail "failed start ended with $rc"

# --- a normal run under systemd's watchdog --------------------------------------
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "03:17,#####,1,1,1,1,1,1,1,night shift"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"
{
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "04:40,ALB,1,1,1,1,1,1,1,yard lights"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT"
listen_for_notify run
gate="$E2E_TMP/hold-engine"
log="$E2E_TMP/program.log"
WATCHDOG_USEC=2000000 QUELLMARK_TEST_ENGINE_HOLD="$gate" "$QUELLMARK" 0 C: >"$log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
wait_for_log "$NOTIFY_LOG" "READY=1" 20 || fail "no READY=1"
# The tables were read before (the missing calendar file is read last).
ready_line=$(grep -n "told systemd: ready" "$log" | head -n 1 | cut -d: -f1)
loaded_line=$(grep -n "HOLIDAY.DAT not there" "$log" | head -n 1 | cut -d: -f1)
[ -n "$ready_line" ] && [ -n "$loaded_line" ] && [ "$loaded_line" -lt "$ready_line" ] ||
    fail "READY=1 before the tables were loaded"
status="STATUS=Next buzzer 03:17:00 #####; next aux 04:40:00 ALB; no port"
wait_for_log "$NOTIFY_LOG" "$status" 20 || fail "no status line: $(grep STATUS= "$NOTIFY_LOG" || true)"
grep -q "systemd watchdog: 2000 ms, told every 1000 ms" "$log" || fail "the watchdog's pace is not 1 s"

# The beats come at their pace (a second each; a busy machine may delay some).
from=$(now)
sleep 6
beats=$(count_in "$from" "$(now)" WATCHDOG=1)
[ "$beats" -ge 3 ] && [ "$beats" -le 8 ] || fail "$beats watchdog beats in 6 s, expected about 6"

# The dispatch's thread stands still: not a beat until it runs again.
touch "$gate"
wait_for_log "$log" "dispatch held while" 10 || fail "the dispatch was not held"
held=$(now)
sleep 5
released=$(now)
rm -f "$gate"
wait_for_log "$log" "dispatch no longer held" 10 || fail "the dispatch was not let go"
[ "$(count_in "$held" "$released" WATCHDOG=1)" -eq 0 ] || fail "watchdog told while the dispatch was held"
for _ in $(seq 1 50); do
    [ "$(count_in "$released" "$(now)" WATCHDOG=1)" -ge 2 ] && break
    sleep 0.2
done
[ "$(count_in "$released" "$(now)" WATCHDOG=1)" -ge 2 ] || fail "no watchdog beats after the hold"

kill -TERM "$pid"
rc=0; wait_for_exit "$pid" 20 || rc=$?
[ "$rc" -eq 0 ] || fail "SIGTERM ended the program with $rc, not as Quit does"
wait_for_log "$NOTIFY_LOG" "STOPPING=1" 5 || fail "no STOPPING=1 at the end"
echo "service notifications: ready before boxes and after loading, status, watchdog paced and held: ok"
