#!/usr/bin/env bash
# The clock is stepped under the running program (libfaketime's timestamp file, the
# clock running thirty times fast): forward over two items, which are not made up
# and do not hold the table up, then back by a minute and a half over an item just
# sent, which is not sent twice. Only 07:30, 09:00 and 09:05 reach the circuit.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,1,1,1,1,1,1,1,before the jump"
    echo "07:32,##-##,1,1,1,1,1,1,1,jumped over"
    echo "08:00,#-#-#,1,1,1,1,1,1,1,jumped over"
    echo "09:00,3 SEC,1,1,1,1,1,1,1,after the jump"
    echo "09:05,5 SEC,1,1,1,1,1,1,1,after the step back"
} >"$drive/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"

clock="$E2E_TMP/faketime"
echo "@2026-12-14 07:29:00 x30" >"$clock"
log="$E2E_TMP/program.log"
LD_PRELOAD="$FAKETIME_LIB" FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 \
    "$QUELLMARK" 1 C: >"$log" 2>&1 &
program=$!
E2E_PIDS+=("$program")

wait_for_log "$circuit" "'a'" 20 || fail "07:30 letter not received"
echo "@2026-12-14 08:59:30 x30" >"$clock"
wait_for_log "$circuit" "'f'" 20 || fail "09:00 letter not received after the jump forward"
sleep 0.5
echo "@2026-12-14 08:59:30 x30" >"$clock"
wait_for_log "$circuit" "'h'" 30 || fail "09:05 letter not received after the step back"
sleep 1
kill -TERM "$program"
wait "$program" 2>/dev/null || true

got=$(letters "$circuit")
[ "$got" = "afh" ] || fail "letters received: $got, expected afh"
grep -q "item of row 2 due 2026-12-14 07:32 missed" "$log" || fail "the jump over 07:32 was not logged"
echo "clock stepped forward and back: letters $got"
echo "clock jump: ok"
