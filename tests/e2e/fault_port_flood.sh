#!/usr/bin/env bash
# A flood on the program's port: reply text with no "." in blocks of 4 MB, each
# followed by 64 kB of random bytes, at least ten times the memory growth allowed,
# and still running when the 07:31 buzzer letter is due. The program's memory stays
# within the allowance all through the flood (sampled as it runs), the letter goes
# out during the flood and within FLOOD_LATE_LIMIT seconds of its minute's start,
# and the window still takes the quit code afterwards. The clock starts at Monday
# 07:30:40 and runs at its normal pace.
#   FLOOD_GROWTH_MB   memory growth allowed (default 2: a 20 MB flood; bench/soak.sh
#                     floods 10 MB with 1 MB allowed)
#   FLOOD_LATE_LIMIT  seconds after 07:31:00 by which the letter must be on the line
#                     (default 2: the tick comes every 0.8 s)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
start_display
allowed_mb=${FLOOD_GROWTH_MB:-2}
late_limit=${FLOOD_LATE_LIMIT:-2}
flood_mb=$((allowed_mb * 10))

drive="$QUELLMARK_DRIVE_C/QUELMARK"
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:31,#####,1,1,1,1,1,1,1,during the flood"
} >"$drive/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
line="$E2E_TMP/line.log"
python3 "$(dirname "$0")/fault_flood_line.py" "$link" "$E2E_TMP/go" "$E2E_TMP/stop" "$flood_mb" >"$line" 2>&1 &
E2E_PIDS+=($!)
wait_for_log "$line" "ready" 10 || fail "the flooding line did not start"

# The program's clock is the real one moved by a whole number of seconds, so that
# 07:31:00 on it is a known moment of the real clock: 20 s from now.
now=$(date +%s)
due=$((now + 20))
offset=$(($(date -d '2026-12-14 07:31:00' +%s) - due))
export QUELLMARK_COM1="$link"
log="$E2E_TMP/program.log"
start_faked "+${offset}s" "$log" 1 C:
program=$FAKED_PID
win=$(wait_for_window "^QUELLMARK") || fail "no main window"
wait_for_log "$log" "opened port 1" 10 || fail "port not opened"

# Start the flood 3 s before the item's minute.
sleep "$(python3 -c "import time; print(max(0.0, $due - 3 - time.time()))")"
rss_before=$(vm_kb "$program" VmRSS)
touch "$E2E_TMP/go"
# Sample the memory while the flood runs; end the flood once the letter is out and
# the minimum has gone through.
peak=$rss_before letter_seen=""
deadline=$((SECONDS + 240))
until grep -q "^flooded" "$line"; do
    kill -0 "$program" 2>/dev/null || fail "the program died in the flood"
    rss=$(vm_kb "$program" VmRSS)
    [ "$rss" -gt "$peak" ] && peak=$rss
    [ $(((peak - rss_before) / 1024)) -lt "$allowed_mb" ] ||
        fail "memory grew by $(((peak - rss_before) / 1024)) MB during the flood (allowed: $allowed_mb MB)"
    if [ -z "$letter_seen" ] && grep -q " a$" "$line"; then
        letter_seen=yes
        sleep 1
        touch "$E2E_TMP/stop"
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the flood did not get through ($(grep -c . "$line") lines)"
    # After 60 s the letter is long overdue: stop the flood and let the checks below say so.
    [ "$SECONDS" -lt $((deadline - 180)) ] || touch "$E2E_TMP/stop"
    sleep 0.2
done
hwm=$(vm_kb "$program" VmHWM)
read -r _ _ flood_started < <(grep "^flood started" "$line")
read -r _ flooded seconds flood_ended < <(grep "^flooded" "$line")

arrived=$(awk '$2 == "a" { print $1; exit }' "$line")
[ -n "$arrived" ] || fail "the 07:31 letter did not arrive during the flood"
late=$(python3 -c "print(f'{$arrived - $due:.2f}')")
echo "flood: $((flooded / 1024 / 1024)) MB in $seconds s; VmRSS $((rss_before / 1024)) MB, grew by at most $((peak - rss_before)) kB during it, VmHWM $((hwm / 1024)) MB; 07:31 letter $late s after its minute"
python3 -c "import sys; sys.exit(0 if $flood_started < $arrived < $flood_ended else 1)" ||
    fail "the letter did not go out while the flood ran ($flood_started to $flood_ended, letter $arrived)"
python3 -c "import sys; sys.exit(0 if -0.5 <= $late <= $late_limit else 1)" ||
    fail "the 07:31 letter came $late s after the start of its minute (allowed: $late_limit s)"
[ "$flooded" -ge $((flood_mb * 1024 * 1024)) ] || fail "only $flooded bytes flooded"

type_quit_code "$win"
rc=0; wait_for_exit "$program" 15 || rc=$?
[ "$rc" -eq 0 ] || fail "the window did not take the quit code after the flood ($rc)"
echo "port flood: ok"
