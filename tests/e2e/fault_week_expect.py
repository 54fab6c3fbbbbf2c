#!/usr/bin/env python3
"""Works out, from the schedule files and the calendar alone, which letters the alarm
circuit must receive over a span of days, and compares them with what the virtual
circuit printed.

    fault_week_expect.py QUELMARK_FOLDER FROM TO CIRCUIT_OUTPUT REAL_START FAKE_START FACTOR

FROM, TO, FAKE_START: "YYYY-MM-DD HH:MM:SS" on the program's (faked) clock. The circuit
runs on the real clock and stamps each letter; REAL_START (unix time) is when the
program's faked clock read FAKE_START and FACTOR its speed, which turns the stamps
into the program's time. Letters stamped outside FROM to TO are ignored: nothing of
the schedule may fall due near either end.

A buzzer item sends its letter at its minute when its box for that day is ticked:
"#####" a, "##-##" b, "#-#-#" c, "n SEC" the character of code 99 + n. An aux item
is handled 9 s after its minute: ON sends B, OFF C, ALA B,(5 s),C,C,(2 s),C and
ALB B,(2 s),C,(1 s),B,(2 s),C,C,(2 s),C. Test support.
"""
import csv
import datetime as dt
import re
import statistics
import sys

DAYS = ["Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"]
SEQUENCES = {
    "ALA": [("B", 0), ("C", 5), ("C", 5), ("C", 7)],
    "ALB": [("B", 0), ("C", 2), ("B", 3), ("C", 5), ("C", 5), ("C", 7)],
}
# How far a letter may stray from its expected moment, in the program's seconds,
# after the common offset of the two clocks is taken out. At x600 a quarter of a
# second's stall of a busy machine is 150 of the program's seconds; the letters'
# order and day are checked exactly all the same.
TOLERANCE_S = 150.0
OFFSET_LIMIT_S = 120.0


def read_table(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    header, data = rows[0], rows[1:]
    days = [header.index(d) for d in DAYS]
    items = []
    for row in data:
        if not row or not row[0].strip():
            continue
        hour, minute = map(int, row[0].split(":"))
        items.append((hour, minute, row[1], [row[i].strip() == "1" for i in days]))
    return items


def buzzer_letter(pattern):
    pattern = pattern.lower()
    fixed = {"#####": "a", "##-##": "b", "#-#-#": "c"}
    if pattern in fixed:
        return fixed[pattern]
    m = re.match(r"\s*(\d+)", pattern)
    if m and int(m.group(1)) > 0:
        return chr(99 + int(m.group(1)))
    return pattern


def aux_letters(action):
    action = action.upper()
    if action in SEQUENCES:
        return SEQUENCES[action]
    letter = {"ON": "B", "C": "B", "OFF": "C", "O": "C"}.get(action, action)
    return [(letter, 0)]


def expected_letters(folder, start, end):
    events = []
    day = start.date()
    while day <= end.date():
        weekday = day.weekday()
        for hour, minute, pattern, ticks in read_table(f"{folder}/ALARM.DAT"):
            at = dt.datetime.combine(day, dt.time(hour, minute))
            if ticks[weekday] and start <= at <= end:
                events.append((at, 0, buzzer_letter(pattern), f"buzzer {pattern}"))
        for hour, minute, action, ticks in read_table(f"{folder}/ALARMAUX.DAT"):
            at = dt.datetime.combine(day, dt.time(hour, minute)) + dt.timedelta(seconds=9)
            if ticks[weekday] and start <= at <= end:
                for letter, delay in aux_letters(action):
                    events.append((at + dt.timedelta(seconds=delay), 1, letter, f"aux {action}"))
        day += dt.timedelta(days=1)
    events.sort(key=lambda e: (e[0], e[1]))
    return events


def received_letters(path, real_start, fake_start, factor):
    got = []
    stamp = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})  '(.)'")
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = stamp.match(line)
            if not m:
                continue
            real = dt.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S.%f").timestamp()
            got.append((fake_start + dt.timedelta(seconds=(real - real_start) * factor), m.group(2)))
    return got


def main():
    folder, first, last, output = sys.argv[1:5]
    real_start, fake_start, factor = float(sys.argv[5]), sys.argv[6], float(sys.argv[7])
    parse = lambda text: dt.datetime.strptime(text, "%Y-%m-%d %H:%M:%S")
    start, end, fake_start = parse(first), parse(last), parse(fake_start)

    expected = expected_letters(folder, start, end)
    margin = dt.timedelta(seconds=OFFSET_LIMIT_S)
    got = [g for g in received_letters(output, real_start, fake_start, factor)
           if start - margin <= g[0] <= end + margin]
    want = "".join(e[2] for e in expected)
    have = "".join(g[1] for g in got)
    print(f"expected {len(want)} letters, received {len(have)}")
    if want != have:
        at = next((i for i in range(min(len(want), len(have))) if want[i] != have[i]),
                  min(len(want), len(have)))
        print(f"letters differ from letter {at}:")
        for i in range(max(0, at - 3), min(max(len(want), len(have)), at + 4)):
            e = f"{expected[i][0]} {expected[i][2]} ({expected[i][3]})" if i < len(expected) else "-"
            g = f"{got[i][0]:%Y-%m-%d %H:%M:%S} {got[i][1]}" if i < len(got) else "-"
            print(f"  {i:4}: expected {e:45} received {g}")
        return 1

    offsets = [(g[0] - e[0]).total_seconds() for e, g in zip(expected, got)]
    offset = statistics.median(offsets)
    worst = max(offsets, key=lambda o: abs(o - offset))
    print(f"clock offset {offset:+.1f} s, worst letter {worst - offset:+.1f} s from it")
    if abs(offset) > OFFSET_LIMIT_S:
        print("the letters are not at the times of their items")
        return 1
    late = [(e, g) for e, g, o in zip(expected, got, offsets) if abs(o - offset) > TOLERANCE_S]
    for e, g in late[:10]:
        print(f"  off time: expected {e[0]} {e[2]} ({e[3]}), received {g[0]:%Y-%m-%d %H:%M:%S}")
    return 1 if late else 0


if __name__ == "__main__":
    sys.exit(main())
