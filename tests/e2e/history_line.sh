#!/usr/bin/env bash
# The history of what was sent, on the built program under a clock moved with
# libfaketime (running thirty times fast): on Monday 2026-12-14 the buzzer item of
# 07:30 goes out, and the month's history file in the application data folder holds
# its line under the header (stamped within the minute: a second of a busy machine
# is thirty seconds of this clock).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,1,1,1,1,1,1,1,shift start"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"

clock="$E2E_TMP/faketime"
echo "@2026-12-14 07:29:40 x30" >"$clock"
log="$E2E_TMP/program.log"
start_on_clock_file "$clock" "$log" 1 C:
program=$FAKED_PID

wait_for_log "$circuit" "'a'" 60 || fail "07:30 letter not received"
history="$XDG_DATA_HOME/Orrindale/quellmark/history/2026-12.csv"
wait_for_log "$history" ",buzzer,1,#####,a,sent," 30 || fail "no history line in $history"
kill -TERM "$program"
wait "$program" 2>/dev/null || true

[ "$(head -n 1 "$history")" = "TIME,TABLE,ROW,ACTION,LETTERS,OUTCOME,DETAIL" ] ||
    fail "history header: $(head -n 1 "$history")"
grep -Eq '^2026-12-14 07:30:[0-5][0-9]\.[0-9]{3},buzzer,1,#####,a,sent,$' "$history" ||
    fail "history line: $(cat "$history")"
echo "history line: ok"
