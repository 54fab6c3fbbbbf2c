#!/usr/bin/env bash
# Saves cut short by SIGKILL leave each schedule file whole: after every kill both
# files load and hold either the schedule before the save or the one being saved.
#  1. qm-save-probe runs the tables' own load-change-save loop and is killed at
#     random moments, again and again.
#  2. The program itself is killed at random moments after its Save button is
#     clicked (before, while and after the "Schedule Saved" box).
source "$(dirname "$0")/lib.sh"
probe() { QT_QPA_PLATFORM=offscreen "$QM_SAVE_PROBE" "$@"; }
KILLS=${FAULT_SAVE_KILLS:-60}
ROUNDS=${FAULT_SAVE_ROUNDS:-12}

# ---- 1. the save loop, killed ----
ref="$E2E_TMP/ref"
work="$E2E_TMP/work"
probe write "$ref/A" A >/dev/null || fail "cannot write schedule A"
probe write "$ref/B" B >/dev/null || fail "cannot write schedule B"
probe write "$work" A >/dev/null || fail "cannot write the starting schedule"
cmp -s "$ref/A/ALARM.DAT" "$ref/B/ALARM.DAT" && fail "schedules A and B are the same"

seen_a=0 seen_b=0
for i in $(seq 1 "$KILLS"); do
    QT_QPA_PLATFORM=offscreen "$QM_SAVE_PROBE" loop "$work" >"$E2E_TMP/loop.out" 2>"$E2E_TMP/loop.log" &
    pid=$!
    until grep -q saving "$E2E_TMP/loop.out" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || fail "save loop ended on its own (round $i)"
        sleep 0.005
    done
    # 0 to 40 ms of saving: a few to a few dozen saves, cut anywhere.
    sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    out=$(probe check "$work" "$ref/A" "$ref/B") || fail "after kill $i: $out"
    grep -q "= $ref/A" <<<"$out" && seen_a=$((seen_a + 1))
    grep -q "= $ref/B" <<<"$out" && seen_b=$((seen_b + 1))
done
leftovers=$(find "$work" -type f ! -name 'ALARM*.DAT' | wc -l)
echo "save loop: $KILLS kills, every file whole (A seen $seen_a, B seen $seen_b), $leftovers temporary files left"
[ "$seen_a" -gt 0 ] && [ "$seen_b" -gt 0 ] || fail "the kills never caught both schedules"

# ---- 2. the program, killed while saving ----
start_display
drive="$QUELLMARK_DRIVE_C/QUELMARK"
old="$E2E_TMP/old/QUELMARK"
new="$E2E_TMP/new"
demo="$(dirname "$0")/../../demo/QUELMARK"
mkdir -p "$old"
# The old files differ from what the program writes for the same schedule: the
# buzzer file names its action column otherwise (start-up writes "Alarm" back),
# the aux file has plain LF line ends and only its used rows.
sed '1s/,Alarm,/,Pattern,/' "$demo/ALARM.DAT" >"$old/ALARM.DAT"
grep -v '^,' "$demo/ALARMAUX.DAT" | tr -d '\r' >"$old/ALARMAUX.DAT"
probe canon "$old" "$new" || fail "cannot work out the saved files"
cmp -s "$old/ALARM.DAT" "$new/ALARM.DAT" && fail "old and new buzzer files are the same"
cmp -s "$old/ALARMAUX.DAT" "$new/ALARMAUX.DAT" && fail "old and new aux files are the same"

# whole_file <name>: prints old or new, or fails.
whole_file() {
    local name=$1
    if cmp -s "$drive/$name" "$old/$name"; then echo old
    elif cmp -s "$drive/$name" "$new/$name"; then echo new
    else return 1; fi
}

# click_save <window>: the Save button sits at 6900,6150 twips (675 x 405) on a
# client area of 9135 x 6600 twips.
click_save() {
    local win=$1 width
    width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    local x=$(( (6900 + 337) * width / 9135 )) y=$(( (6150 + 202) * width / 9135 ))
    xdotool mousemove --window "$win" "$x" "$y" click 1
}

declare -A outcome=()
for round in $(seq 0 "$ROUNDS"); do
    cp "$old/ALARM.DAT" "$old/ALARMAUX.DAT" "$drive/"
    log="$E2E_TMP/program$round.log"
    "$QUELLMARK" 0 C: >"$log" 2>&1 &
    pid=$!
    win=$(wait_for_window "^QUELLMARK") || fail "no main window (round $round)"
    sleep 0.3
    click_save "$win"
    if [ "$round" -eq 0 ]; then
        # A save that is let finish: proves the click saves, and what it writes.
        wait_for_log "$log" "Schedule Saved" 10 || fail "Save did not save"
        sleep 0.2
        xdotool key --clearmodifiers Return
        wait_for_log "$log" "box answered" 10 || fail "the box was not answered"
        sleep 0.3
        kill -KILL "$pid"; wait "$pid" 2>/dev/null || true
        [ "$(whole_file ALARM.DAT)" = new ] && [ "$(whole_file ALARMAUX.DAT)" = new ] ||
            fail "a finished save did not write the expected files"
        continue
    fi
    case $((round % 3)) in
    0) # killed while the box is up, or just after it is answered
        wait_for_log "$log" "Schedule Saved" 10 || fail "Save did not save (round $round)"
        xdotool key --clearmodifiers Return
        sleep "0.0$((RANDOM % 10))" ;;
    *) sleep "0.$(printf '%03d' $((RANDOM % 250)))" ;;
    esac
    kill -KILL "$pid"; wait "$pid" 2>/dev/null || true
    a=$(whole_file ALARM.DAT) || fail "round $round: torn ALARM.DAT"
    b=$(whole_file ALARMAUX.DAT) || fail "round $round: torn ALARMAUX.DAT"
    probe check "$drive" "$old" "$new" >/dev/null || fail "round $round: a file does not load"
    outcome["$a/$b"]=$((${outcome["$a/$b"]:-0} + 1))
done
summary=""
for key in "${!outcome[@]}"; do summary+=" $key:${outcome[$key]}"; done
echo "program killed while saving: $ROUNDS kills, files (buzzer/aux) seen as$summary"
echo "save killed: ok"
