#!/usr/bin/env python3
"""Works out, from the schedule files, the calendar and the local time zone's rules
alone, which letters the alarm circuit must receive over a span of days, and
compares them with what the virtual circuit printed.

    fault_day_expect.py QUELMARK_FOLDER FROM TO CIRCUIT_OUTPUT REAL_START FAKE_START FACTOR PROGRAM_LOG

FROM, TO, FAKE_START: "YYYY-MM-DD HH:MM:SS" on the program's (faked) local clock, in
the zone named by TZ. The circuit runs on the real clock and stamps each letter;
REAL_START (unix time) is when the program's faked clock read FAKE_START and FACTOR
its speed, which turns the stamps into the program's time. The arithmetic is done
in real (UTC) seconds, so a day with a clock change has its 23 or 25 hours. Letters
stamped outside FROM to TO are ignored: nothing of the schedule may fall due near
either end.

A clock change moves the local clock: a minute that the spring change skips does
not exist that day and its items are not expected; a minute that the autumn change
repeats sounds once, the first time it comes.

A buzzer item sends its letter at its minute when its box for that day is ticked:
"#####" a, "##-##" b, "#-#-#" c, "n SEC" the character of code 99 + n. An aux item
is handled 9 s after its minute: ON sends B, OFF C, ALA B,(5 s),C,C,(2 s),C and
ALB B,(2 s),C,(1 s),B,(2 s),C,C,(2 s),C. Test support.

On the sped-up clock a stall of the machine of a tenth of a second is a whole minute
of the program's, and a minute no tick saw is skipped by design (the program logs
"<table> item of row R due D missed at N; moving on"). The items of that table due
from D up to N are then excused: not expected, and listed; everything else still
is, letter for letter. One such line can excuse hours, so the excused items are
counted, not the lines: a few are the harness's, not the program's, and more than
MISSED_LIMIT of the span's ticked items (at least MISSED_MINIMUM) fails the run. Likewise an aux item's box is read when its nine-second
wait ends: a tick held up until late in 23:59 ends it on the next day, whose box then
decides, and the program logs "D aux row R: the wait ran into DAY; ...". Those items are
judged by that day's box here too.
"""
import csv
import datetime as dt
import os
import re
import statistics
import sys
import zoneinfo

ZONE = zoneinfo.ZoneInfo(os.environ.get("TZ", "UTC").lstrip(":") or "UTC")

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
MISSED_LIMIT = 0.05
MISSED_MINIMUM = 3
MISSED = re.compile(r"(buzzer|aux) item of row \d+ due (\S+ \S+) missed at (\S+ \S+);")
WAIT_INTO_NEXT_DAY = re.compile(r"(\S+ \S+) aux row \d+: the wait ran into (\S+) ")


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


def read_log(program_log):
    """The skipped spans, as (table, first skipped minute, minute the program moved on
    at), and the aux items whose wait ran into the next day, as {due minute: that day}."""
    minute = lambda text: dt.datetime.strptime(text, "%Y-%m-%d %H:%M")
    skipped, judged_on = [], {}
    with open(program_log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if m := MISSED.search(line):
                skipped.append((m.group(1), minute(m.group(2)), minute(m.group(3))))
            elif m := WAIT_INTO_NEXT_DAY.search(line):
                judged_on[minute(m.group(1))] = dt.date.fromisoformat(m.group(2))
    return skipped, judged_on


def moment(wall):
    """The real moment of a local wall-clock time (its first one when a clock change
    repeats it), or None when a clock change skips it."""
    at = wall.replace(tzinfo=ZONE, fold=0)
    real = at.astimezone(dt.timezone.utc)
    if real.astimezone(ZONE).replace(tzinfo=None) != wall:
        return None
    return real


def local(real):
    return real.astimezone(ZONE).replace(tzinfo=None)


def expected_letters(folder, start, end, skipped, judged_on):
    """The letters due, the number of ticked items that fell due, and the ticked items
    that fell in skipped minutes, as (due, table, action)."""
    def was_skipped(table, at):
        return any(t == table and first <= at < moved_on for t, first, moved_on in skipped)

    events = []
    ticked_items = 0
    excused = []
    day = local(start).date()
    while day <= local(end).date():
        for table, name, delay in (("buzzer", "ALARM.DAT", 0), ("aux", "ALARMAUX.DAT", 9)):
            for hour, minute, action, ticks in read_table(f"{folder}/{name}"):
                due = dt.datetime.combine(day, dt.time(hour, minute))
                real_due = moment(due)
                if real_due is None:
                    continue
                at = real_due + dt.timedelta(seconds=delay)
                if not start <= at <= end:
                    continue
                judged = judged_on.get(due, day) if table == "aux" else day
                if not ticks[judged.weekday()]:
                    continue
                ticked_items += 1
                if was_skipped(table, due):
                    excused.append((due, table, action))
                elif table == "buzzer":
                    events.append((at, 0, buzzer_letter(action), f"buzzer {action}"))
                else:
                    for letter, pause in aux_letters(action):
                        events.append((at + dt.timedelta(seconds=pause), 1, letter, f"aux {action}"))
        day += dt.timedelta(days=1)
    events.sort(key=lambda e: (e[0], e[1]))
    excused.sort()
    return events, ticked_items, excused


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
    program_log = sys.argv[8]
    parse = lambda text: moment(dt.datetime.strptime(text, "%Y-%m-%d %H:%M:%S"))
    start, end, fake_start = parse(first), parse(last), parse(fake_start)
    if None in (start, end, fake_start):
        print("FROM, TO and FAKE_START must be times the local clock shows")
        return 2

    skipped, judged_on = read_log(program_log)
    expected, ticked_items, excused = expected_letters(folder, start, end, skipped, judged_on)
    print(f"skipped spans after a stall of the machine: {len(skipped)}, ticked items "
          f"excused in them: {len(excused)} of {ticked_items}; aux waits that ran into "
          f"the next day: {len(judged_on)}")
    for due, table, action in excused:
        print(f"  excused: {due:%Y-%m-%d %H:%M} {table} {action}")
    for due, day in sorted(judged_on.items()):
        print(f"  aux item of {due:%Y-%m-%d %H:%M} judged by the box of {day}")
    limit = max(MISSED_MINIMUM, MISSED_LIMIT * ticked_items)
    if len(excused) > limit:
        print(f"the program skipped {len(excused)} ticked items, more than the {limit:.0f} "
              "a stall of the machine explains")
        return 1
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
            e = f"{local(expected[i][0])} {expected[i][2]} ({expected[i][3]})" if i < len(expected) else "-"
            g = f"{local(got[i][0]):%Y-%m-%d %H:%M:%S} {got[i][1]}" if i < len(got) else "-"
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
        print(f"  off time: expected {local(e[0])} {e[2]} ({e[3]}), received {local(g[0]):%Y-%m-%d %H:%M:%S}")
    return 1 if late else 0


if __name__ == "__main__":
    sys.exit(main())
