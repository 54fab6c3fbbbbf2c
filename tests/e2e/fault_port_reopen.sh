#!/usr/bin/env bash
# The circuit's pseudo-terminal goes away under the running program and comes back
# at the same path, twice (the circuit ended cleanly, then killed outright). The
# program keeps ticking and dispatching, reports the loss and the return on
# quellmark.serial, and its next due letters reach the new circuit.
# The clock runs ten times fast from Monday 07:29:30: one minute every 6 seconds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
start_display
# The letters on each circuit are compared exactly: no relay letter at start-up for
# Sunday's 07:32 item (downtime_restore.sh tests that).
export QUELLMARK_RESTORE_RELAY=0
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0

drive="$QUELLMARK_DRIVE_C/QUELMARK"
header="TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
{
    echo "$header"
    echo "07:30,#####,1,1,1,1,1,1,1,first"
    echo "07:31,##-##,1,1,1,1,1,1,1,while lost"
    echo "07:32,#-#-#,1,1,1,1,1,1,1,back"
    echo "07:33,3 SEC,1,1,1,1,1,1,1,while killed"
    echo "07:34,15 SEC,1,1,1,1,1,1,1,back again"
} >"$drive/ALARM.DAT"
{
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:32,ON,1,1,1,1,1,1,1,relay after the return"
} >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
log="$E2E_TMP/program.log"
start_circuit "$link" "$E2E_TMP/circuit1.log"
first=$CIRCUIT_PID
start_faked "@2026-12-14 07:29:30 x10" "$log" 1 C:
program=$FAKED_PID
win=$(wait_for_window "^QUELLMARK") || fail "no main window"

# 07:30 arrives; then the circuit ends and its line with it.
wait_for_log "$E2E_TMP/circuit1.log" "'a'" 15 || fail "07:30 letter not received"
kill -TERM "$first"
wait "$first" 2>/dev/null || true
wait_for_log "$log" "device lost on port 1" 10 || fail "loss not reported"

# 07:31 falls due while the line is gone: dispatched, not sent, the program goes on.
wait_for_log "$log" "07:31 buzzer row 2" 15 || fail "no dispatch while the line was gone"
wait_for_log "$log" "command not sent: b" 15 || fail "the lost letter was not reported"
wait_for_log "$log" '07:31 buzzer row 2 "##-##": letters "b" not sent: serial device lost' 15 ||
    fail "the dispatch line does not say that its letter was lost"

start_circuit "$link" "$E2E_TMP/circuit2.log"
second=$CIRCUIT_PID
wait_for_log "$log" "device back, reopened port 1" 10 || fail "port not reopened"
wait_for_log "$E2E_TMP/circuit2.log" "'c'" 15 || fail "07:32 letter not received after the return"
wait_for_log "$E2E_TMP/circuit2.log" "'B'" 10 || fail "07:32 aux letter not received"

# Killed outright this time: the link stays behind, pointing at a dead terminal.
kill -KILL "$second"
wait "$second" 2>/dev/null || true
# Once the loss is seen, the dead terminal's number is free for the system to give
# to the next pseudo-terminal another test opens; the program, trying the link
# again, would open that one. The link is pointed at nothing instead, as a device
# that is gone for good.
for _ in $(seq 1 100); do
    [ "$(grep -c 'device lost on port 1' "$log")" -ge 2 ] && break
    sleep 0.05
done
[ "$(grep -c 'device lost on port 1' "$log")" -ge 2 ] || fail "the killed circuit's loss not reported"
ln -sfn "$E2E_TMP/gone" "$link"
wait_for_log "$log" "07:33 buzzer row 4" 15 || fail "no dispatch after the kill"
wait_for_log "$log" "command not sent: f" 15 || fail "the letter to the killed circuit was not reported"
wait_for_log "$log" '07:33 buzzer row 4 "3 sec": letters "f" not sent: serial device lost' 15 ||
    fail "the dispatch line does not say that the killed circuit's letter was lost"
start_circuit "$link" "$E2E_TMP/circuit3.log"
wait_for_log "$E2E_TMP/circuit3.log" "'r'" 15 || fail "07:34 letter not received after the kill"

[ "$(grep -c 'device lost on port 1' "$log")" -eq 2 ] || fail "each loss is reported once"
[ "$(grep -c 'device back, reopened' "$log")" -eq 2 ] || fail "each return is reported once"
got="$(letters "$E2E_TMP/circuit1.log")/$(letters "$E2E_TMP/circuit2.log")/$(letters "$E2E_TMP/circuit3.log")"
[ "$got" = "a/cB/r" ] || fail "letters on the three circuits: $got, expected a/cB/r"

type_quit_code "$win"
rc=0; wait_for_exit "$program" 10 || rc=$?
[ "$rc" -eq 0 ] || fail "the program did not end on the quit code ($rc)"
echo "port closed and reopened: letters $got, both losses and returns reported"
echo "port reopen: ok"
