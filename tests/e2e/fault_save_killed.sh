#!/usr/bin/env bash
# Saves cut short by SIGKILL leave each schedule file whole: after every kill both
# files load and hold either the schedule before the save or the one being saved.
#  1. qm-save-probe runs the tables' own load-change-save loop and is killed at
#     random moments, again and again.
#  2. The program itself is killed inside its saves: a preload library
#     (libqm-slow-save) holds each step of a write into the schedule folder (the
#     write itself, cut in half; the sync; the link and rename that put the file in
#     place) and announces it, and each round kills the program inside a chosen
#     step of the buzzer or the aux file's save, or at a random moment of it. Save
#     writes the buzzer file, then the aux file, and only then shows "Schedule
#     Saved": the aux file's save is the one whose steps follow the step that put
#     ALARM.DAT in place, and no box needs answering to reach it. At least one kill
#     must land inside each file's save. The save let finish checks that both files
#     are in place while its box is still open.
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

# ---- 2. the program, killed inside its saves ----
start_display
drive=$(realpath "$QUELLMARK_DRIVE_C/QUELMARK")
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

# held_step <log> <after line> <step>: waits until the program is held in <step>
# ("write", "fdatasync", "rename", or "any") of a save that began after line
# <after> of its log.
held_step() {
    local log=$1 after=$2 step=$3 pattern
    [ "$step" = any ] && pattern='^slow save: in ' || pattern="^slow save: in $step "
    for _ in $(seq 1 100); do
        tail -n +"$((after + 1))" "$log" | grep -q "$pattern" && return 0
        sleep 0.02
    done
    for _ in $(seq 1 100); do
        tail -n +"$((after + 1))" "$log" | grep -q "$pattern" && return 0
        sleep 0.2
    done
    return 1
}

# placed_line <log> <name>: the line of <log> that announces <name> put in place
# (a rename or link onto it that succeeded; Qt first tries a link, which fails while
# the file is there); waits for it, and returns 1 when it never comes.
placed_pattern() { echo "^slow save: out (rename|renameat|linkat) .*/${1//./\\.}\$"; }
placed_line() {
    local log=$1 name=$2 n
    for _ in $(seq 1 1500); do
        n=$(grep -n -E "$(placed_pattern "$name")" "$log" | head -n 1 | cut -d: -f1)
        [ -n "$n" ] && { echo "$n"; return 0; }
        sleep 0.02
    done
    return 1
}

# Each round: which file's save, and where in it. "random" kills at a random
# moment of that file's save, held steps and all.
targets=("buzzer write" "aux write" "buzzer fdatasync" "aux fdatasync" "buzzer rename"
    "aux rename" "buzzer random" "aux random")
export QM_SLOW_SAVE_MS=${FAULT_SAVE_HOLD_MS:-400}
declare -A outcome=() inside=([buzzer]=0 [aux]=0)
for round in $(seq 0 "$ROUNDS"); do
    cp "$old/ALARM.DAT" "$old/ALARMAUX.DAT" "$drive/"
    log="$E2E_TMP/program$round.log"
    LD_PRELOAD="$QM_SLOW_SAVE_LIB" QM_SLOW_SAVE_DIR="$drive" "$QUELLMARK" 0 C: >"$log" 2>&1 &
    pid=$!
    win=$(wait_for_window "^QUELLMARK") || fail "no main window (round $round)"
    wait_for_focus "$win" || fail "the main window did not take the focus (round $round)"
    click_save "$win"
    held_step "$log" 0 any || fail "Save did not start saving (round $round)"
    if [ "$round" -eq 0 ]; then
        # A save that is let finish: proves the click saves, and what it writes. The
        # box stands open over files already in place: a power cut while it is open
        # loses nothing.
        wait_for_log "$log" "Schedule Saved" 30 || fail "Save did not save"
        [ "$(whole_file ALARM.DAT)" = new ] && [ "$(whole_file ALARMAUX.DAT)" = new ] ||
            fail "\"Schedule Saved\" showed before both files were saved"
        [[ "$(grep "^slow save: " "$log" | tail -n 1)" == "slow save: out "* ]] ||
            fail "a save step was still held while \"Schedule Saved\" showed"
        answer_box "$log" || fail "the box was not answered"
        kill -KILL "$pid"; wait "$pid" 2>/dev/null || true
        continue
    fi
    read -r file step <<<"${targets[$(((round - 1) % ${#targets[@]}))]}"
    # A save takes five held steps; the moment is drawn now, so that nothing slow
    # stands between the save's first step and the sleep.
    moment=$(python3 -c "import random; print(random.uniform(0, 5 * $QM_SLOW_SAVE_MS / 1000))")
    after=0
    if [ "$file" = aux ]; then
        # The aux file's save follows the buzzer file's at once.
        after=$(placed_line "$log" ALARM.DAT) || fail "the buzzer file was never put in place (round $round)"
    fi
    if [ "$step" = random ]; then
        held_step "$log" "$after" any || fail "the $file save did not start (round $round)"
        sleep "$moment"
    else
        held_step "$log" "$after" "$step" || fail "the $file save never came to $step (round $round)"
    fi
    kill -KILL "$pid"; wait "$pid" 2>/dev/null || true
    a=$(whole_file ALARM.DAT) || fail "round $round ($file $step): torn ALARM.DAT"
    b=$(whole_file ALARMAUX.DAT) || fail "round $round ($file $step): torn ALARMAUX.DAT"
    probe check "$drive" "$old" "$new" >/dev/null || fail "round $round: a file does not load"
    last=$(grep "^slow save: " "$log" | tail -n 1)
    if [[ "$last" == "slow save: in "* ]]; then
        # A random moment may carry past the buzzer file's save into the aux file's.
        landed=buzzer
        grep -q -E "$(placed_pattern ALARM.DAT)" "$log" && landed=aux
        inside[$landed]=$((inside[$landed] + 1))
        where="inside the $landed file's ${last#slow save: in }"
    else
        where="after the last step"
    fi
    echo "round $round: $file $step, killed $where: buzzer $a, aux $b"
    outcome["$a/$b"]=$((${outcome["$a/$b"]:-0} + 1))
    rm -f "$drive"/ALARM*.DAT.*
done
summary=""
for key in "${!outcome[@]}"; do summary+=" $key:${outcome[$key]}"; done
echo "program killed while saving: $ROUNDS kills, ${inside[buzzer]} inside the buzzer file's save, ${inside[aux]} inside the aux file's; files (buzzer/aux) seen as$summary"
[ "${inside[buzzer]}" -gt 0 ] || fail "no kill landed inside the buzzer file's save"
[ "${inside[aux]}" -gt 0 ] || fail "no kill landed inside the aux file's save"
echo "save killed: ok"
