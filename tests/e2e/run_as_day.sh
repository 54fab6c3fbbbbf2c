#!/usr/bin/env bash
# A day that runs as another weekday, on the built program with its clock moved by
# libfaketime (running thirty times fast): HOLIDAY.DAT makes Monday 2026-12-14 run
# as a Saturday for both tables. That Monday the Saturday items go out (buzzer 07:30
# "a", relay on 07:33 "B") and the Monday-only buzzer item of 07:31 does not; on
# Tuesday the Tuesday items go out (buzzer 07:32 "c", relay off 07:34 "C"). The
# history says why, with the day's note.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
# The circuit's letters are compared exactly: no relay letter at start-up.
export QUELLMARK_RESTORE_RELAY=0
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,0,0,0,0,0,1,0,Saturday start"
    echo "07:31,##-##,1,0,0,0,0,0,0,Monday start"
    echo "07:32,#-#-#,0,1,0,0,0,0,0,Tuesday start"
} >"$drive/ALARM.DAT"
{
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:33,ON,0,0,0,0,0,1,0,Saturday lights"
    echo "07:34,OFF,0,1,0,0,0,0,0,Tuesday lights off"
} >"$drive/ALARMAUX.DAT"
printf 'FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION\r\n2026-12-14,,0,1,1,sat,Inventory\r\n' \
    >"$drive/HOLIDAY.DAT"

start_fast_day "2026-12-14 07:29:30"

wait_for_log "$log" "RUNS AS SATURDAY: Inventory" 60 || fail "the day was not told as a Saturday"
wait_for_log "$log" "2026-12-14 07:34 aux row 2: not ticked" 60 ||
    fail "Monday's items were not all handled"
[ "$(letters "$circuit")" = "aB" ] || fail "on the Monday run as Saturday the circuit got $(letters "$circuit")"

echo "@2026-12-15 07:29:30 x$speed" >"$clock"
wait_for_log "$log" "2026-12-15 07:34 aux row 2" 60 || fail "Tuesday's 07:34 aux item not handled"
kill -TERM "$program"
wait "$program" 2>/dev/null || true

got=$(letters "$circuit")
[ "$got" = "aBcC" ] || fail "letters received: $got, expected aBcC"
history="$XDG_DATA_HOME/Orrindale/quellmark/history/2026-12.csv"
for line in ',buzzer,1,#####,a,sent,run as Sat: Inventory$' \
    ',buzzer,2,##-##,,not ticked,run as Sat: Inventory$' \
    ',aux,1,ON,B,sent,run as Sat: Inventory$' \
    '^2026-12-15 [0-9:.]*,buzzer,3,#-#-#,c,sent,$' \
    '^2026-12-15 [0-9:.]*,aux,2,OFF,C,sent,$'; do
    grep -q -- "$line" "$history" || fail "no history line matching $line in: $(cat "$history")"
done
echo "run as day: ok"
