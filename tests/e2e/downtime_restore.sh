#!/usr/bin/env bash
# Downtime on the built program under a moved clock (libfaketime, ten times fast)
# with the virtual circuit. On Monday 2026-12-14 the program starts at 07:29 and
# puts the relay where the aux item "OFF" of 07:00 left it ("C"); the buzzer item of
# 07:30 and the aux item "ON" of 07:30 go out; then the program is stopped (SIGTERM,
# so nothing is written on the way out) over the buzzer items of 07:32, 07:34 and
# 07:36, and started again at 07:38. The history then holds one "missed" line for
# each of the three, stamped with its due minute, with detail "program not running",
# nothing is sent for them, and the relay is switched back on ("B") with a "relay
# restored" line: the circuit gets C, a, B, then B again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
export QT_QPA_PLATFORM=offscreen

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,1,1,1,1,1,1,1,before the stop"
    echo "07:32,##-##,1,1,1,1,1,1,1,while stopped"
    echo "07:34,#-#-#,1,1,1,1,1,1,1,while stopped"
    echo "07:36,3 SEC,1,1,1,1,1,1,1,while stopped"
} >"$drive/ALARM.DAT"
{
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:00,OFF,1,1,1,1,1,1,1,lights off before the start"
    echo "07:30,ON,1,1,1,1,1,1,1,lights on before the stop"
} >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"
history="$XDG_DATA_HOME/Orrindale/quellmark/history/2026-12.csv"

# The first run: a minute of the program's clock is six seconds, so 07:32 is a good
# eighteen seconds after the start, and the stop comes well before it.
log1="$E2E_TMP/first.log"
start_faked "@2026-12-14 07:29:00 x10" "$log1" 1 C:
first=$FAKED_PID
wait_for_log "$history" ",aux,2,ON,B,sent," 30 || fail "07:30 aux item not sent before the stop"
kill -TERM "$first"
wait "$first" 2>/dev/null || true
grep -q ",buzzer,2," "$history" && fail "07:32 was handled before the stop: the machine was too slow"
[ "$(letters "$circuit")" = "CaB" ] || fail "before the stop the circuit got $(letters "$circuit")"
grep -Eq '^2026-12-14 07:29:[0-5][0-9]\.[0-9]{3},aux,1,OFF,C,sent,relay restored$' "$history" ||
    fail "start-up relay restore line: $(cat "$history")"

# The second run starts after the three items.
log2="$E2E_TMP/second.log"
start_faked "@2026-12-14 07:38:00 x10" "$log2" 1 C:
second=$FAKED_PID
wait_for_log "$history" ",aux,2,ON,B,sent,relay restored" 30 ||
    fail "no relay restored line in the history after the restart"
sleep 1
kill -TERM "$second"
wait "$second" 2>/dev/null || true

missed=$(grep -c ",missed,program not running$" "$history" || true)
[ "$missed" = 3 ] || fail "$missed lines 'missed, program not running', expected 3: $(cat "$history")"
for line in "07:32:00.000,buzzer,2,##-##,,missed,program not running" \
    "07:34:00.000,buzzer,3,#-#-#,,missed,program not running" \
    "07:36:00.000,buzzer,4,3 SEC,,missed,program not running"; do
    grep -qx "2026-12-14 $line" "$history" || fail "no history line '$line': $(cat "$history")"
done
grep -Eq '^2026-12-14 07:38:[0-5][0-9]\.[0-9]{3},aux,2,ON,B,sent,relay restored$' "$history" ||
    fail "relay restore line: $(grep 'relay restored' "$history")"
grep -q "buzzer item of row 2 due 2026-12-14 07:32 missed: the program was not running" "$log2" ||
    fail "the journal does not name the item missed while the program was not running"
# Nothing is replayed but the relay's state: C, a, B before the stop, B after it.
got=$(letters "$circuit")
[ "$got" = "CaBB" ] || fail "letters received: $got, expected CaBB"
echo "downtime accounted, relay restored: ok"
