#!/usr/bin/env bash
# An operator types two buzzer items out of order, leaves the table (it sorts and
# counts), saves, quits with the hidden code, starts again and finds the schedule
# back: a second save writes the very same file. Each step waits for what shows
# that the program is ready for the next (window focus, log lines, the box);
# keys and clicks reach the program in the order they are sent.
source "$(dirname "$0")/lib.sh"
start_display
export QT_FONT_DPI=96 # twips to pixels: 15 twips a pixel

# at <window> <x> <y>: a point given on the 609 px wide window at 96 dpi, scaled to
# the window's width.
at() {
    local width
    width=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    echo "$(($2 * width / 609)) $(($3 * width / 609))"
}

"$QUELLMARK" 0 C: >"$E2E_TMP/first.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=0") || fail "no main window"
wait_for_focus "$win" || fail "the main window did not take the focus"

# Row 1 of the buzzer table: TIME at x=50, rows 30 px apart from y=147.
type_cell() { # <x> <y> <text>
    # shellcheck disable=SC2046
    xdotool mousemove --window "$win" $(at "$win" "$1" "$2") click 1
    xdotool type --delay 60 "$3"
    xdotool key Return
}
type_cell 50 147 "12:00"
type_cell 95 147 "#####"
type_cell 400 147 "Lunch, line 5655"
type_cell 50 177 "6:00"
type_cell 95 177 "##-##"

# Passing over Save takes the focus from the table: it sorts and counts.
# shellcheck disable=SC2046
xdotool mousemove --window "$win" $(at "$win" 482 423)
wait_for_log "$E2E_TMP/first.log" "buzzer table sorted: 2 Scheduled Items." ||
    fail "leaving the table did not sort and count"
xdotool click 1
wait_for_log "$E2E_TMP/first.log" "Schedule Saved" || fail "no save notice"
answer_box "$E2E_TMP/first.log" || fail "the save notice was not answered"
kill -0 "$pid" || fail "the description's digits ended the program"

file="$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"
[ -f "$file" ] || fail "no schedule file"
sed -n 2p "$file" | grep -q '^06:00,##-##,1,1,1,1,1,1,1,' || fail "row 1 is not 06:00: $(sed -n 2p "$file")"
sed -n 3p "$file" | grep -q '^12:00,#####,1,1,1,1,1,1,1,"Lunch, line 5655"' ||
    fail "row 2 is not 12:00: $(sed -n 3p "$file")"
[ "$(wc -l <"$file")" -eq 121 ] || fail "not 120 rows"
cp "$file" "$E2E_TMP/saved.csv"

wait_for_focus "$win" || fail "the main window did not take the focus back"
xdotool type --delay 60 "x5655"
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "the quit code ended with $rc"

"$QUELLMARK" 0 C: >"$E2E_TMP/second.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=0") || fail "no main window after restart"
wait_for_focus "$win" || fail "the main window did not take the focus after restart"
# shellcheck disable=SC2046
xdotool mousemove --window "$win" $(at "$win" 482 423) click 1
wait_for_log "$E2E_TMP/second.log" "Schedule Saved" || fail "no second save"
answer_box "$E2E_TMP/second.log" || fail "the second save notice was not answered"
cmp -s "$file" "$E2E_TMP/saved.csv" || fail "the schedule did not come back as saved"
wait_for_focus "$win" || fail "the main window did not take the focus back"
xdotool type --delay 60 "5655"
wait_for_exit "$pid" || fail "second run did not end"
echo "schedule edit, save and reload: ok"
