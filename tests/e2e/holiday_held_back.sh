#!/usr/bin/env bash
# Plant holidays on the built program, its clock moved with libfaketime (running
# thirty times fast): on Monday 2026-12-14, a buzzer-only holiday in HOLIDAY.DAT,
# the buzzer item of 07:30 sends nothing while the aux item of 07:31 goes out; the
# next day, no holiday, both go out. The circuit gets B, then a and B.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
# The circuit's letters are compared exactly: no relay letter at start-up for
# Sunday's 07:31 item (downtime_restore.sh tests that).
export QUELLMARK_RESTORE_RELAY=0
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,1,1,1,1,1,1,1,shift start"
} >"$drive/ALARM.DAT"
{
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:31,ON,1,1,1,1,1,1,1,lights"
} >"$drive/ALARMAUX.DAT"
printf 'FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION\r\n2026-12-14,,0,1,0,Stocktaking\r\n' \
    >"$drive/HOLIDAY.DAT"

start_fast_day "2026-12-14 07:29:30"

wait_for_log "$log" 'buzzer row 1 "#####": held back: holiday Stocktaking' 60 ||
    fail "the 07:30 buzzer item was not held back on the holiday"
# The aux item a minute later is not silenced by a buzzer-only holiday; once its
# letter is there, the buzzer's minute has long passed.
wait_for_log "$circuit" "'B'" 60 || fail "07:31 aux letter not received on the holiday"
[ "$(letters "$circuit")" = "B" ] || fail "on the holiday the circuit got $(letters "$circuit")"

echo "@2026-12-15 07:29:30 x$speed" >"$clock"
wait_for_log "$circuit" "'a'" 60 || fail "07:30 letter not received the day after the holiday"
wait_for_log "$log" "2026-12-15 07:31 aux row 1" 60 || fail "07:31 aux item not handled on 12-15"
kill -TERM "$program"
wait "$program" 2>/dev/null || true

got=$(letters "$circuit")
[ "$got" = "BaB" ] || fail "letters received: $got, expected BaB"
grep -q "2026-12-15 07:30 buzzer row 1 \"#####\": letters \"a\" sent" "$log" ||
    fail "the 07:30 dispatch of 12-15 was not logged"
echo "holiday held back: ok"
