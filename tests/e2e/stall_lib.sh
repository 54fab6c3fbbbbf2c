# Shared parts of the stall tests, on top of lib.sh and fault_lib.sh: the built
# program on the real clock (no libfaketime) under its own Xvfb with the virtual
# circuit, a buzzer table with one item a minute for the next minutes, the stall's
# due minutes (STALL_SPAN in a row, two unless the test sets fewer) picked once the
# program is up, and the check that every letter was on the line within
# STALL_LIMIT_MS of its minute with no minute missed.
#
# Item k is "k SEC", so its letter names its minute (d for the first, e for the
# second, ...): a letter held back past the next minute is still told apart from
# that minute's own.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
export QT_FONT_DPI=96 # the window's points: 15 twips a pixel
STALL_LIMIT_MS=${STALL_LIMIT_MS:-2000}
STALL_SPAN=${STALL_SPAN:-2} # due minutes the stall spans
STALL_ITEMS=4                # items for four minutes in a row from the start
STALL_LEAD=5                 # a stall begins this many seconds before its first due
# minute and ends as long after its last
STALL_WAKE=() # processes stopped by a test, woken on any exit
STALL_LOG="$E2E_TMP/program.log"
STALL_CIRCUIT="$E2E_TMP/circuit.log"

stall_cleanup() {
    local pid
    for pid in "${STALL_WAKE[@]}"; do kill -CONT "$pid" 2>/dev/null || true; done
    cleanup
}
trap stall_cleanup EXIT

epoch_ms() { date -d "$1" +%s%3N; }
now_ms() { date +%s%3N; }
clock_of() { date -d "@$1" +%H:%M:%S; } # <epoch seconds>

# sleep_until <epoch ms>
sleep_until() {
    local left=$(($1 - $(now_ms)))
    [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
    return 0
}

# stall_schedule: the buzzer table with one item a minute for STALL_ITEMS minutes
# from the first that is at least 15 s away (the program is up by then), ticked on
# every day, in time order; an aux table with none. Sets STALL_MINUTE[k] (epoch
# seconds of item k's minute).
stall_schedule() {
    local first k at
    first=$((($(date +%s) + 15 + 59) / 60 * 60))
    STALL_MINUTE=()
    for k in $(seq 1 "$STALL_ITEMS"); do
        STALL_MINUTE[k]=$((first + (k - 1) * 60))
    done
    {
        echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
        for k in $(seq 1 "$STALL_ITEMS"); do
            at=$(date -d "@${STALL_MINUTE[k]}" +%H:%M)
            echo "$at,$k SEC,1,1,1,1,1,1,1,item $k"
        done | sort
    } >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"
    echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT"
}

letter_of() { local letters=defghijklmnopqr; echo "${letters:$1-1:1}"; } # <k>: "k SEC"

# stall_start [VAR=value ...]: the display (STALL_XVFB is its process), the
# circuit, the schedule, and the program with the given environment added, on port 1;
# waits until its window has the focus and its port is open. Sets STALL_PID and
# STALL_WIN.
stall_start() {
    start_display
    STALL_XVFB=${E2E_PIDS[-1]}
    start_circuit "$E2E_TMP/com1" "$STALL_CIRCUIT"
    export QUELLMARK_COM1="$E2E_TMP/com1"
    stall_schedule
    env "$@" "$QUELLMARK" 1 C: >"$STALL_LOG" 2>&1 &
    STALL_PID=$!
    E2E_PIDS+=("$STALL_PID")
    STALL_WIN=$(wait_for_window "^QUELLMARK" 60) || fail "no main window"
    wait_for_focus "$STALL_WIN" 30 || fail "the main window did not take the focus"
    wait_for_log "$STALL_LOG" "opened port 1" 30 || fail "the program did not open its port"
}

# stall_pick_minutes: the first STALL_SPAN due minutes in a row of which the first
# is at least 10 s ahead (the program is up). Sets STALL_FIRST and STALL_LAST (item
# numbers), STALL_FROM_MS and STALL_UNTIL_MS (the stall: STALL_LEAD s before the
# first to as long after the last).
stall_pick_minutes() {
    local k now names=()
    now=$(date +%s)
    STALL_FIRST=""
    for k in $(seq 1 $((STALL_ITEMS - STALL_SPAN + 1))); do
        if [ $((STALL_MINUTE[k] - now)) -ge 10 ]; then
            STALL_FIRST=$k
            break
        fi
    done
    [ -n "$STALL_FIRST" ] || fail "the program took too long to start: no due minutes left"
    STALL_LAST=$((STALL_FIRST + STALL_SPAN - 1))
    STALL_FROM_MS=$(((STALL_MINUTE[STALL_FIRST] - STALL_LEAD) * 1000))
    STALL_UNTIL_MS=$(((STALL_MINUTE[STALL_LAST] + STALL_LEAD) * 1000))
    for k in $(seq "$STALL_FIRST" "$STALL_LAST"); do
        names+=("$(clock_of "${STALL_MINUTE[k]}") ('$(letter_of "$k")')")
    done
    echo "due minutes ${names[*]};" \
        "the stall runs from $(clock_of $((STALL_FROM_MS / 1000))) to $(clock_of $((STALL_UNTIL_MS / 1000)))"
}

stalled_item() { [ "$1" -ge "$STALL_FIRST" ] && [ "$1" -le "$STALL_LAST" ]; } # <k>

# stall_check: waits (up to 10 s after the stall) for the letters of the stall's
# due minutes, prints the lateness of every letter of the schedule on the line
# (read by the circuit, and left the program by its own log), and fails when one of
# the stall's letters is missing, when any letter came later than STALL_LIMIT_MS after its minute, or
# when the journal has a missed minute.
stall_check() {
    local k letter line read_ms left_ms due_ms late problems=()
    local all_there
    for _ in $(seq 1 150); do
        all_there=yes
        for k in $(seq "$STALL_FIRST" "$STALL_LAST"); do
            grep -qF "  '$(letter_of "$k")'  " "$STALL_CIRCUIT" || all_there=""
        done
        [ -n "$all_there" ] && break
        [ "$(now_ms)" -gt $((STALL_UNTIL_MS + 10000)) ] && break
        sleep 0.2
    done
    sleep 1 # a letter a stall sent twice would come right after the first
    for k in $(seq 1 "$STALL_ITEMS"); do
        letter=$(letter_of "$k")
        due_ms=$((STALL_MINUTE[k] * 1000))
        line=$(grep -m1 -F "  '$letter'  " "$STALL_CIRCUIT" || true)
        if [ -z "$line" ]; then
            if stalled_item "$k"; then
                echo "letter '$letter' due $(clock_of "${STALL_MINUTE[k]}"): not on the line"
                problems+=("'$letter' not on the line")
            fi
            continue
        fi
        read_ms=$(epoch_ms "${line:0:23}")
        late=$((read_ms - due_ms))
        left_ms=$(grep -m1 -o "written at [0-9-]* [0-9:.]* \"$letter\"" "$STALL_LOG" | cut -d' ' -f3,4 || true)
        echo "letter '$letter' due $(clock_of "${STALL_MINUTE[k]}") read at ${line:11:12} ($late ms" \
            "late)${left_ms:+, left the program at ${left_ms:11:12} ($(($(epoch_ms "$left_ms") - due_ms)) ms late)}"
        [ "$late" -ge 0 ] && [ "$late" -le "$STALL_LIMIT_MS" ] ||
            problems+=("'$letter' $late ms after its minute")
        [ "$(grep -cF "  '$letter'  " "$STALL_CIRCUIT")" -eq 1 ] || problems+=("'$letter' sent more than once")
    done
    if grep -qw missed "$STALL_LOG"; then
        grep -w missed "$STALL_LOG" | sed 's/^/journal: /'
        problems+=("the journal has a missed minute")
    fi
    local all
    all=$(printf '%s; ' "${problems[@]}")
    [ ${#problems[@]} -eq 0 ] || fail "${all%; }"
}

# click_at <x> <y>: a point given on the 609 px wide window at 96 dpi, scaled to
# the window's width.
click_at() {
    local width
    width=$(xdotool getwindowgeometry "$STALL_WIN" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    xdotool mousemove --window "$STALL_WIN" $(($1 * width / 609)) $(($2 * width / 609)) click 1
}
