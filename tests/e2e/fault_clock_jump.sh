#!/usr/bin/env bash
# The wall clock is stepped under the running program (libfaketime's timestamp file,
# the clock running thirty times fast): forward over two items, which are not made
# up and do not hold the table up, then back by five minutes over an item just
# sent, which is not sent twice. Only 07:30, 09:00 and 09:05 reach the circuit.
#
# libfaketime takes a new start time only when the file's text changes, so each
# step writes a new time. Only the wall clock is faked: the program's timers run on
# the monotonic clock, and faking that too would hold every tick after the step back
# until the clock had caught up again, so the program would never see the earlier
# time.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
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

start_fast_day "2026-12-14 07:29:30"

# arrival <letter>: the real time (epoch seconds) the circuit stamped on the letter.
arrival() {
    local line
    line=$(grep -m1 -F "  '$1'  " "$circuit") || return 1
    date -d "${line:0:23}" +%s.%N
}

wait_for_log "$circuit" "'a'" 30 || fail "07:30 letter not received"
echo "@2026-12-14 08:59:30 x$speed" >"$clock"
wait_for_log "$circuit" "'f'" 30 || fail "09:00 letter not received after the jump forward"
# Back from just after 09:00 to 08:55: 09:00 comes round again ten seconds later,
# 09:05 twenty seconds later, ten seconds later than without the step.
stepped_back=$(date +%s.%N)
echo "@2026-12-14 08:55:00 x$speed" >"$clock"
wait_for_log "$circuit" "'h'" 90 || fail "09:05 letter not received after the step back"
# A 09:00 sent again would have come ten seconds before 09:05.
kill -TERM "$program"
wait "$program" 2>/dev/null || true

got=$(letters "$circuit")
h_after=$(python3 -c "print(f'{$(arrival h) - $stepped_back:.1f}')")
echo "clock stepped forward and back: letters $got; 09:05 came $h_after s after the step back"
[ "$got" = "afh" ] || fail "letters received: $got, expected afh"
grep -q "item of row 2 due 2026-12-14 07:32 missed" "$log" || fail "the jump over 07:32 was not logged"
# Without the step 09:05 would have come ten seconds after it; a slow machine only
# makes it later.
python3 -c "import sys; sys.exit(0 if $h_after >= 15 else 1)" ||
    fail "09:05 came $h_after s after the step back: the program's clock did not go back"
echo "clock jump: ok"
