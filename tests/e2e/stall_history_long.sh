#!/usr/bin/env bash
# A month's history of 100,000 lines, all within the last seven days, is in the
# application data folder when the program starts; the operator opens the History
# tab a few seconds before a due minute, and the window reads and shows it while
# the minute falls due. The minute's letter is on the line within 2 s of its
# minute, with none missed.
STALL_SPAN=1
source "$(dirname "$0")/stall_lib.sh"
history="$XDG_DATA_HOME/Orrindale/quellmark/history/$(date +%Y-%m).csv"
mkdir -p "$(dirname "$history")"
python3 - "$history" 100000 <<'PY' || fail "cannot write the history"
import datetime, sys
path, count = sys.argv[1], int(sys.argv[2])
now = datetime.datetime.now()
month = now.replace(day=1, hour=0, minute=0, second=0, microsecond=0)
start = max(month, now - datetime.timedelta(days=6, hours=23))
span = (now - datetime.timedelta(minutes=2) - start).total_seconds()
with open(path, "w") as f:
    f.write("TIME,TABLE,ROW,ACTION,LETTERS,OUTCOME,DETAIL\n")
    for i in range(count):
        t = start + datetime.timedelta(seconds=span * i / count)
        table, action, letters = ("buzzer", "#####", "a") if i % 3 else ("aux", "ON", "B")
        f.write(f"{t:%Y-%m-%d %H:%M:%S}.{t.microsecond // 1000:03d},{table},{i % 120 + 1},"
                f"{action},{letters},sent,\n")
PY
[ "$(wc -l <"$history")" -eq 100001 ] || fail "the history has $(wc -l <"$history") lines"
stall_start
stall_pick_minutes
sleep_until $((STALL_MINUTE[STALL_FIRST] * 1000 - 3000))
click_at 340 97 # the History tab
sleep_until "$STALL_UNTIL_MS"
stall_check
echo "long history shown: ok"
