#!/usr/bin/env bash
# A flood on the program's port: 1 MB of reply text with no "." and then 1 MB of
# random bytes. The program's memory stays bounded, the 07:31 buzzer letter still
# goes out on time during the flood, and the window still takes the quit code.
# The clock starts at Monday 07:30:40 and runs at its normal pace.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
start_display

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:31,#####,1,1,1,1,1,1,1,during the flood"
} >"$drive/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
line="$E2E_TMP/line.log"
python3 "$(dirname "$0")/fault_flood_line.py" "$link" "$E2E_TMP/go" >"$line" 2>&1 &
E2E_PIDS+=($!)
wait_for_log "$line" "ready" 10 || fail "the flooding line did not start"

export QUELLMARK_COM1="$link"
log="$E2E_TMP/program.log"
started=$(date +%s.%N)
start_faked "@2026-12-14 07:30:40" "$log" 1 C:
program=$FAKED_PID
win=$(wait_for_window "^QUELLMARK") || fail "no main window"
wait_for_log "$log" "opened port 1" 10 || fail "port not opened"

# Start the flood 3 s before the item's minute.
sleep "$(python3 -c "import time; print(max(0.0, $started + 17 - time.time()))")"
rss_before=$(vm_kb "$program" VmRSS)
touch "$E2E_TMP/go"
wait_for_log "$line" "flooded" 120 || fail "the flood did not get through"
sleep 2
rss_after=$(vm_kb "$program" VmRSS)
hwm=$(vm_kb "$program" VmHWM)
read -r _ flooded seconds < <(grep "^flooded" "$line")

# The letter of 07:31 (20 s after the start) is on the line within its minute. How
# late in the minute it came is printed; the benchmarks measure it, this only asks
# that the flood did not hold the tick back.
wait_for_log "$line" " a" 80 || fail "the 07:31 letter did not arrive"
arrived=$(awk '$2 == "a" { print $1; exit }' "$line")
late=$(python3 -c "print(f'{$arrived - $started - 20:.2f}')")
python3 -c "import sys; sys.exit(0 if -0.5 <= $late < 60.0 else 1)" ||
    fail "the 07:31 letter came $late s after the start of its minute"

growth=$(( (rss_after - rss_before) / 1024 ))
echo "flood: $flooded bytes in $seconds s; VmRSS $((rss_before / 1024)) -> $((rss_after / 1024)) MB, VmHWM $((hwm / 1024)) MB; 07:31 letter $late s after its minute"
[ "$growth" -lt 50 ] || fail "memory grew by $growth MB during the flood"
kill -0 "$program" 2>/dev/null || fail "the program died in the flood"

type_quit_code "$win"
rc=0; wait_for_exit "$program" 15 || rc=$?
[ "$rc" -eq 0 ] || fail "the window did not take the quit code after the flood ($rc)"
echo "port flood: ok"
