#!/usr/bin/env bash
# A day and a night of a plant's schedule on the built program, its clock sped up
# with libfaketime, in a time zone with summer time: from Saturday 2026-10-24 18:30
# to Sunday 2026-10-25 18:30 in Europe/Berlin, across midnight and the autumn
# change (02:00 to 02:59 come twice). Items fall due at 00:00, in the repeated hour
# (02:00, 02:30 with a buzzer and an aux item in the same minute, 02:59), at 03:00,
# and at 23:59; an "ALA" and an "ALB" sequence run. Every letter the virtual
# circuit receives is compared with the letters worked out from the schedule files,
# the calendar and the zone's rules alone (fault_day_expect.py): a minute the clock
# change repeats sounds once, a minute it skips is not made up. Peak memory is
# recorded at the start and at the end.
# At x600 a simulated minute lasts a tenth of a second, so a busy machine's stall
# can swallow one; the program logs such a minute and moves on, and the check leaves
# the items of the minutes it logged out of the letters it expects (a few at most).
#   FAULT_DAY_FACTOR  clock speed (default 600: the 25 hours take about 2.5 minutes).
#                     At x1000 the program's own work (a tick with a dispatch takes
#                     tens of milliseconds) spans whole simulated minutes.
#   FAULT_DAY_TZ, FAULT_DAY_START, FAULT_DAY_END
#                     the zone and the run on the program's clock (for example
#                     Europe/Berlin, 2027-03-27 18:30:00 to 2027-03-28 18:30:00
#                     for the spring change)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
# The letters are compared with the schedule's own: no relay letter at start-up or
# after a minute a stall swallowed (downtime_restore.sh tests that).
export QUELLMARK_RESTORE_RELAY=0
# The circuit's letters are compared exactly: no status queries of the heartbeat.
export QUELLMARK_HEARTBEAT_MINUTES=0
factor=${FAULT_DAY_FACTOR:-600}
export TZ=${FAULT_DAY_TZ:-Europe/Berlin}
fake_start=${FAULT_DAY_START:-"2026-10-24 18:30:00"}
end=${FAULT_DAY_END:-"2026-10-25 18:30:00"}
# Nothing falls due in the first half hour: the program is up before its first item.
first_item=$(date -d "$fake_start 30 minutes" '+%Y-%m-%d %H:%M:%S')

here="$(dirname "$0")"
cp "$here"/fault_day/QUELMARK/*.DAT "$QUELLMARK_DRIVE_C/QUELMARK/"
link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"

# The span in real seconds of the zone: a day with an autumn change has 25 hours.
span=$(($(date -d "$end" +%s) - $(date -d "$fake_start" +%s)))
[ "$span" -gt 0 ] || fail "the run ends before it starts"
log="$E2E_TMP/program.log"
started=$(date +%s.%N)
start_faked "@$fake_start x$factor" "$log" 1 C:
program=$FAKED_PID
wait_for_log "$log" "opened port 1" 20 || fail "the program did not open its port"
sleep 2
hwm_start=$(vm_kb "$program" VmHWM)

echo "running $(python3 -c "print(f'{$span / 3600:.1f}')") hours of $TZ at x$factor"
while :; do
    left=$(python3 -c "import time; print(f'{$started + $span / $factor - time.time():.1f}')")
    python3 -c "import sys; sys.exit(0 if $left <= 0 else 1)" && break
    kill -0 "$program" 2>/dev/null || fail "the program ended during the run"
    sleep "$(python3 -c "print(min(30.0, max(0.1, $left)))")"
done
hwm_end=$(vm_kb "$program" VmHWM)
rss_end=$(vm_kb "$program" VmRSS)
cpu=$(awk '{ printf "%.0f", ($14 + $15) / 100 }' "/proc/$program/stat")
kill -TERM "$program"
wait "$program" 2>/dev/null || true

echo "memory: VmHWM $((hwm_start / 1024)) MB after start-up, $((hwm_end / 1024)) MB at the end (VmRSS $((rss_end / 1024)) MB); CPU ${cpu} s"
python3 "$here/fault_day_expect.py" "$QUELLMARK_DRIVE_C/QUELMARK" "$first_item" "$end" \
    "$circuit" "$started" "$fake_start" "$factor" "$log" || fail "the circuit did not receive the schedule's letters"
echo "long day at x$factor: ok"
