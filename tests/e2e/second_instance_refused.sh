#!/usr/bin/env bash
# A second copy started on the port of a running one (the session's autostart and
# the service both enabled) is refused before it opens the port: one box naming the
# running copy's process, its journal line, exit status 3 (which the service's unit
# does not restart). The first copy goes on untouched and sounds its 07:45 item, as
# the circuit shows; its clock is moved with libfaketime, thirty times fast from
# 07:29:40 on Monday 2026-12-14.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
start_display
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:45,#####,1,1,1,1,1,1,1,shift start"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"

clock="$E2E_TMP/faketime"
echo "@2026-12-14 07:29:40 x30" >"$clock"
first_log="$E2E_TMP/first.log"
start_on_clock_file "$clock" "$first_log" 1 C:
first=$FAKED_PID
wait_for_log "$first_log" "opened port 1" 20 || fail "the first copy did not open its port"

second_log="$E2E_TMP/second.log"
# Started by systemd, the second copy says it is ready while its box waits.
listen_for_notify second
"$QUELLMARK" 1 C: >"$second_log" 2>&1 &
second=$!
E2E_PIDS+=("$second")
wait_for_log "$second_log" "box error Quellmark Is Already Running On Port 1" 20 ||
    fail "no refusal box"
wait_for_log "$NOTIFY_LOG" "READY=1" 5 || fail "the refusal box is up, systemd not told ready"
grep -qF "Process $first." "$second_log" || fail "the box does not name process $first"
answer_box "$second_log" || fail "the refusal box could not be answered"
rc=0; wait_for_exit "$second" || rc=$?
[ "$rc" -eq 3 ] || fail "the second copy ended with $rc, not 3"
grep -qF "is held by another Quellmark, process $first - this copy ends" "$second_log" ||
    fail "the refusal is not in the journal"
grep -q "opened port\|Application Error" "$second_log" && fail "the second copy went on"

kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ -z "$(letters "$circuit")" ] || fail "letters before 07:45: $(letters "$circuit")"
wait_for_log "$circuit" "'a'" 90 || fail "the first copy did not sound 07:45"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ "$(letters "$circuit")" = "a" ] || fail "letters on the line: $(letters "$circuit")"
grep -q "device lost\|cannot open" "$first_log" && fail "the first copy lost its port"
echo "second instance refused: ok"
