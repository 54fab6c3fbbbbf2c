#!/usr/bin/env bash
# A week of a plant's schedule on the built program, its clock sped up with
# libfaketime: from Sunday 2026-12-13 19:00 to Monday 2026-12-21 01:00 (two week
# starts, a Saturday, a Sunday, buzzer and aux items in the same minute, items at
# 00:00 and 23:59). Every letter the virtual circuit receives is compared with the
# letters worked out from the schedule files and the calendar alone
# (fault_week_expect.py). Peak memory is recorded at the start and at the end.
# At x600 a simulated minute lasts a tenth of a second, so a busy machine's stall
# can swallow one; the program logs such a minute and moves on, and the check leaves
# the items of the minutes it logged out of the letters it expects (a few at most).
#   FAULT_WEEK_FACTOR  clock speed (default 600: the week takes about 17.5 minutes).
#                      At x1000 the program's own work (a tick with a dispatch takes
#                      tens of milliseconds) spans whole simulated minutes.
#   FAULT_WEEK_END     end of the run on the program's clock
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
factor=${FAULT_WEEK_FACTOR:-600}
fake_start="2026-12-13 19:00:00"
first_item="2026-12-13 21:00:00" # nothing falls due from 18:00 to 22:00 on a Sunday
end=${FAULT_WEEK_END:-"2026-12-21 01:00:00"}

here="$(dirname "$0")"
cp "$here"/fault_week/QUELMARK/*.DAT "$QUELLMARK_DRIVE_C/QUELMARK/"
link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"

log="$E2E_TMP/program.log"
started=$(date +%s.%N)
start_faked "@$fake_start x$factor" "$log" 1 C:
program=$FAKED_PID
wait_for_log "$log" "opened port 1" 20 || fail "the program did not open its port"
sleep 2
hwm_start=$(vm_kb "$program" VmHWM)

span=$(python3 -c "
import datetime as dt
f = lambda t: dt.datetime.strptime(t, '%Y-%m-%d %H:%M:%S')
print((f('$end') - f('$fake_start')).total_seconds())")
echo "running $(python3 -c "print(f'{$span / 86400:.2f}')") days at x$factor"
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
python3 "$here/fault_week_expect.py" "$QUELLMARK_DRIVE_C/QUELMARK" "$first_item" "$end" \
    "$circuit" "$started" "$fake_start" "$factor" "$log" || fail "the circuit did not receive the schedule's letters"
echo "long week at x$factor: ok"
