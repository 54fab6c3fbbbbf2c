#!/usr/bin/env bash
# The clock's health on the built program, its synchronisation read from a scripted
# state file (QUELLMARK_TEST_CLOCK_SYNC, honoured by a test build only) and its clock
# sixty times fast from Monday 07:00:00, the computer booted at that moment:
# - unsynchronised from boot: "CLOCK NOT SYNCHRONISED" on Display, a journal warning
#   and a history line once the computer has been up for 15 minutes, not before;
# - synchronised again: a history line of its own, and Display gives the warning up;
# - lost again after 20 minutes: the warning again 5 minutes after the loss;
#   regained: its line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_QPA_PLATFORM=offscreen
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"

state="$QUELLMARK_TEST_CLOCK_SYNC"
set_state() { printf 'synchronised=%s\nesterror_us=%s\nbooted_at=2026-12-14T07:00:00\n' "$1" "$2" >"$state"; }
set_state no 16000000
log="$E2E_TMP/program.log"
started=$(date +%s.%N)
start_faked "@2026-12-14 07:00:00 x60" "$log" 0 C:
program=$FAKED_PID
# fake_minutes: the program's minutes since 07:00, as near as the test can tell.
fake_minutes() { python3 -c "import time; print(int((time.time() - $started) * 60 / 60))"; }

wait_for_log "$log" "clock not synchronised (unsynchronised for" 60 || fail "no warning from boot"
set_state yes 2000
wait_for_log "$log" "clock synchronised again" 20 || fail "no word of the clock synchronised again"
while [ "$(fake_minutes)" -lt 20 ]; do sleep 0.2; done
set_state no 16000000
lost=$(fake_minutes)
for _ in $(seq 1 300); do
    [ "$(grep -c "clock not synchronised (unsynchronised for" "$log")" -ge 2 ] && break
    sleep 0.2
done
[ "$(grep -c "clock not synchronised (unsynchronised for" "$log")" -ge 2 ] || fail "no second warning"
set_state yes 2000
for _ in $(seq 1 100); do
    [ "$(grep -c "clock synchronised again" "$log")" -ge 2 ] && break
    sleep 0.2
done
[ "$(grep -c "clock synchronised again" "$log")" -ge 2 ] || fail "no second word of the clock"
kill -TERM "$program"
wait "$program" 2>/dev/null || true

history="$XDG_DATA_HOME/Orrindale/quellmark/history/2026-12.csv"
python3 - "$history" "$lost" <<'EOF' || fail "the history's clock lines: $(grep ',health,' "$history")"
import csv, sys
from datetime import datetime, timedelta
rows = [r for r in csv.DictReader(open(sys.argv[1], encoding="utf-8")) if r["TABLE"] == "health"]
for r in rows:
    print(r["TIME"], r["ACTION"], r["OUTCOME"], r["DETAIL"])
assert [(r["ACTION"], r["OUTCOME"]) for r in rows] == [
    ("clock", "not synchronised"), ("clock", "synchronised"),
    ("clock", "not synchronised"), ("clock", "synchronised")], "four clock lines in turn"
at = [datetime.strptime(r["TIME"], "%Y-%m-%d %H:%M:%S.%f") for r in rows]
boot = datetime(2026, 12, 14, 7, 0)
assert at[0] >= boot + timedelta(minutes=15), "warned before 15 minutes up"
assert at[2] - at[1] >= timedelta(minutes=5), "warned within 5 minutes of the loss"
assert rows[0]["DETAIL"].endswith("estimated error 16.000 s"), rows[0]["DETAIL"]
assert rows[1]["DETAIL"].startswith("unsynchronised since 2026-12-14 07:00"), rows[1]["DETAIL"]
EOF
displayed=$(sed -n 's/^quellmark.ui: Display: //p' "$log")
[ "$(echo "$displayed" | grep -c '^CLOCK NOT SYNCHRONISED$')" -eq 2 ] || fail "Display: $displayed"
# Regained, Display shows again what it showed before the warning.
[ "$(echo "$displayed" | tail -n 1)" = "READY." ] || fail "Display kept the warning: $displayed"
echo "clock health: warned after 15 minutes up, regained, lost at minute $lost and warned again: ok"
