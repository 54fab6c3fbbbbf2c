#!/usr/bin/env bash
# The circuit's heartbeat on the built program against the virtual circuit, with
# QUELLMARK_HEARTBEAT_MINUTES=1 and the program's clock ten times fast from Monday
# 07:00:00 (a minute every 6 s), buzzer items at 07:03 and 07:05:
# - while the circuit answers, its answers show nothing (no Display text, no box)
#   and leave nothing in the history;
# - no query goes out within a minute of either item;
# - the circuit stops answering (SIGUSR1): "CIRCUIT NOT ANSWERING" on Display, a
#   journal warning and a history line, 5 s after the next query (the wait for a
#   reply is real time, whatever the clock's pace), and the query again every
#   minute; it answers again (SIGUSR2): "CIRCUIT ANSWERING AGAIN", a journal line and
#   a history line;
# - HW Status pressed while a heartbeat query waits for its answer (the circuit held
#   still meanwhile) gets the firmware report box as ever, and both answers show on
#   Display.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
start_display
export QT_FONT_DPI=96 # twips to pixels: 15 twips a pixel
export QUELLMARK_HEARTBEAT_MINUTES=1
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:03,#####,1,1,1,1,1,1,1,first"
    echo "07:05,#####,1,1,1,1,1,1,1,second"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"
clock="$E2E_TMP/faketime"
echo "@2026-12-14 07:00:00 x10" >"$clock"
log="$E2E_TMP/program.log"
start_on_clock_file "$clock" "$log" 1 C:
program=$FAKED_PID
# A stopped circuit would not end at clean-up: it is let go on every way out.
trap 'kill -CONT "$CIRCUIT_PID" 2>/dev/null || true; cleanup' EXIT
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1") || fail "no main window"

count() { grep -c -F -- "$2" "$1" 2>/dev/null || true; }
# wait_count <file> <text> <at least> <seconds>
wait_count() {
    for _ in $(seq 1 $(($4 * 5))); do
        [ "$(count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.2
    done
    return 1
}
unanswered="'A'  ignored: not answering"

# The circuit answers: two heartbeats, the items between them.
wait_count "$log" "heartbeat answered" 2 90 || fail "no two answered heartbeats"
[ "$(count "$circuit" "  'a'  ")" -eq 2 ] || fail "the items did not both go out first"

# It stops answering: the warning, then the query every minute.
kill -USR1 "$CIRCUIT_PID"
wait_for_log "$circuit" "circuit stops answering" 10 || fail "the circuit did not go quiet"
wait_for_log "$log" "circuit not answering: no reply to the status query within 5 s" 40 ||
    fail "no warning within the heartbeat and 5 s"
wait_count "$circuit" "$unanswered" 3 60 || fail "the query was not repeated every minute"
kill -USR2 "$CIRCUIT_PID"
wait_for_log "$log" "circuit answering again" 40 || fail "no word of the circuit answering again"

# HW Status while the heartbeat's query waits for its answer.
kill -STOP "$CIRCUIT_PID"
asked=$(count "$log" "heartbeat: status query sent")
wait_count "$log" "heartbeat: status query sent" $((asked + 1)) 40 || fail "no heartbeat query"
queries=$(grep -c 'written at .* "A"' "$log" || true)
until_click=$(wc -l <"$log")
xdotool mousemove --window "$win" 147 363 click 1 # HW Status
for _ in $(seq 1 50); do
    [ "$(grep -c 'written at .* "A"' "$log" || true)" -gt "$queries" ] && break
    sleep 0.1
done
kill -CONT "$CIRCUIT_PID"
wait_for_log "$log" "box notice Hardware OK" 20 || fail "no firmware report for HW Status"
answer_box "$log" || fail "the report box could not be answered"

kill -TERM "$program"
wait "$program" 2>/dev/null || true

history="$XDG_DATA_HOME/Orrindale/quellmark/history/2026-12.csv"
health=$(grep ",health," "$history" | cut -d, -f2-) || true
expected="health,0,heartbeat,,not answering,no reply to the status query within 5 s
health,0,heartbeat,,answering,not answering since"
[ "${health% 20*}" = "$expected" ] || fail "health lines in the history: $health"
displayed=$(sed -n 's/^quellmark.ui: Display: //p' "$log")
head -n "$until_click" "$log" | grep -q "Display: v03/10/05" &&
    fail "an answer to the heartbeat showed on Display"
[ "$(echo "$displayed" | grep -c '^CIRCUIT NOT ANSWERING$')" -eq 1 ] || fail "Display: $displayed"
[ "$(echo "$displayed" | grep -c '^CIRCUIT ANSWERING AGAIN$')" -eq 1 ] || fail "Display: $displayed"
[ "$(echo "$displayed" | grep -c '^v03/10/05:OK$')" -eq 2 ] ||
    fail "the answers to HW Status and the query did not both show: $displayed"
# No query of the heartbeat (all but HW Status's, the last) within a minute of an item.
python3 - "$log" <<'EOF' || fail "a status query within a minute of an item"
import re, sys
from datetime import datetime
items = [datetime(2026, 12, 14, 7, 3), datetime(2026, 12, 14, 7, 5)]
text = open(sys.argv[1], encoding="utf-8").read()
asked = [datetime.strptime(t, "%Y-%m-%d %H:%M:%S.%f")
         for t in re.findall(r'written at (\S+ \S+) "A"', text)][:-1]
near = [a for a in asked for i in items if abs((a - i).total_seconds()) <= 60]
print(f"{len(asked)} status queries; within a minute of an item: {near}")
sys.exit(1 if near or len(asked) < 5 else 0)
EOF
echo "circuit heartbeat: silent while answered, warned and asked again, answering again, HW Status as ever: ok"
