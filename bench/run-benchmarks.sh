#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one plain table of figures (benchmark
# tooling; POSIX shell, Linux /proc). Never a pass/fail test.
#
#   bench/run-benchmarks.sh                 build and measure build-bench
#   bench/run-benchmarks.sh build-a build-b measure two existing builds side by side
#
# The running program is measured as the operator runs it: under a private Xvfb,
# the serial line on the virtual alarm circuit, full 120-row tables.
#  - Timed figures (dispatch lateness, the relay sequence): the time of day moved
#    with libfaketime by a whole number of seconds to a few seconds before a due
#    minute of a Monday. The program's clock is then the real one plus that offset,
#    to the millisecond, so its own log stamps and the circuit's real-clock stamps
#    both convert exactly. Lateness is taken with the minute-aligned dispatch and,
#    in the same run and alternating sample by sample, with the 800 ms tick alone
#    (QUELLMARK_MINUTE_TIMER=off); and, taking turns with both, under conditions that
#    hold the window's thread or the machine from BENCH_STALL_BEFORE s (default 3)
#    before the minute to BENCH_STALL_AFTER s (default 3) after it: the display
#    server stopped (SIGSTOP), Save clicked while writes into the schedule folder
#    wait (a preload library holds them, as a network drive that stopped answering
#    would), both cores busy (two busy loops), and a 100,000-line history month
#    with the History tab opened. Beside every sample the floor, a plain program
#    (lateness_floor) sleeping to the same moment on the real clock, writes a letter
#    of its own to the same line.
#  - Idle CPU: on the real clock, without libfaketime (its preload intercepts every
#    clock reading of the event loop and costs more than the program itself), with
#    nothing due for half an hour, in the normal window, panel mode and hidden; the
#    normal window once more under libfaketime, for comparison only.
# BENCH_SAMPLES sets the number of lateness samples per dispatch mode and condition
# and of start-up samples (default 20), BENCH_CONDITIONS which conditions run
# (default "display save busy history"; empty for none), BENCH_STALL_BEFORE and
# BENCH_STALL_AFTER how long each condition is held around its minute,
# BENCH_IDLE_SECONDS each idle measurement (default 60 s, reported per minute) and
# BENCH_IDLE_ROUNDS how many times each idle figure is taken (default 3). A lateness
# sample takes about 11 s: with the defaults the lateness part takes some 23
# minutes (15 of them for the four conditions), the idle part some 16.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
samples=${BENCH_SAMPLES:-20}
runs=0
idle_seconds=${BENCH_IDLE_SECONDS:-60}
idle_rounds=${BENCH_IDLE_ROUNDS:-3}
read -r -a conditions <<<"${BENCH_CONDITIONS-display save busy history}"
stall_before=${BENCH_STALL_BEFORE:-3}
stall_after=${BENCH_STALL_AFTER:-3}

builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
    builds=(build-bench)
    export CCACHE_BASEDIR="$root"
    cmake --preset linux -B build-bench -DQUELLMARK_BUILD_TESTS=OFF -DQUELLMARK_BUILD_BENCH=ON >/dev/null
    cmake --build build-bench -j2 --target quellmark quellmark-circuit bench_schedule_files idle_floor \
        lateness_floor bench_held_write >&2
fi
for b in "${builds[@]}"; do
    [ -x "$b/src/quellmark" ] && [ -x "$b/bench/bench_schedule_files" ] && [ -x "$b/bench/idle_floor" ] &&
        [ -x "$b/bench/lateness_floor" ] && [ -f "$b/bench/libbench_held_write.so" ] ||
        { echo "$b: build quellmark, quellmark-circuit, bench_schedule_files, idle_floor, lateness_floor and bench_held_write first" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    # A stopped display is woken first, so that it can end.
    for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${BENCH_KEEP:-}" ] && echo "kept $tmp" >&2 || rm -rf "$tmp"
}
trap cleanup EXIT

# --- surroundings: display, data drive, circuit -------------------------------------
# Xvfb picks a free display itself and names it on descriptor 3; -noreset keeps it
# taking connections while one program ends and the next starts.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
xdpyinfo >/dev/null 2>&1 || { echo "no X display could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QUELLMARK_DRIVE_C="$tmp/drive_c"
mkdir -p "$QUELLMARK_DRIVE_C/QUELMARK"
# The history the program keeps, the run's own: none at the start.
export XDG_DATA_HOME="$tmp/data"

"${builds[0]}/tools/alarm-circuit/quellmark-circuit" --link "$tmp/line" >"$tmp/circuit.log" &
pids+=($!)
for _ in $(seq 1 50); do [ -e "$tmp/line" ] && break; sleep 0.1; done
export QUELLMARK_COM1="$tmp/line"
# The relay letter a start-up sends for the aux items before it would count among
# the sequence's letters.
export QUELLMARK_RESTORE_RELAY=0
# Nor the circuit's heartbeat queries: both builds measure the same work.
export QUELLMARK_HEARTBEAT_MINUTES=0

# A full table of 120 rows: <file> <header of column 2> <due time> <due action>,
# the due row first, then rows from 08:00 on that stay out of the way.
write_table() {
    local file=$1 header=$2 due=$3 action=$4 r m
    {
        printf 'TIME,%s,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n' "$header"
        printf '%s,%s,1,1,1,1,1,0,0,"Benchmark item, due"\r\n' "$due" "$action"
        for r in $(seq 2 120); do
            m=$((480 + r * 7))
            printf '%02d:%02d,%s,1,1,1,1,1,0,0,Shift item %d\r\n' $((m / 60)) $((m % 60)) \
                "$([ "$header" = Alarm ] && echo '##-##' || echo OFF)" "$r"
        done
    } >"$file"
}

# A full table of 120 rows ticked on every day, none due in the next half hour of
# the real clock: rows every 7 minutes from 30 minutes ahead, in time order.
write_idle_table() {
    local file=$1 header=$2 now r
    now=$((10#$(date +%H) * 60 + 10#$(date +%M)))
    {
        printf 'TIME,%s,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION\r\n' "$header"
        for r in $(seq 0 119); do echo $(((now + 30 + r * 7) % 1440)); done | sort -n |
            while read -r m; do
                printf '%02d:%02d,%s,1,1,1,1,1,1,1,Shift item at %d\r\n' $((m / 60)) $((m % 60)) \
                    "$([ "$header" = Alarm ] && echo '##-##' || echo OFF)" "$m"
            done
    } >"$file"
}

# Process figures from /proc: CPU milliseconds used so far, peak resident kB.
cpu_ms() {
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
# CPU nanoseconds used so far by all of a process's threads, from the scheduler's own
# count (/proc/<pid>/task/*/schedstat): exact, where the clock-tick figures of
# /proc/<pid>/stat are only good to 10 ms, too coarse for a few ms per minute.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
note_peak() {
    local kb
    kb=$(peak_kb "$program")
    [ "$kb" -gt "$peak" ] && peak=$kb
    return 0
}
now_ms() { date +%s%3N; }
faketime_lib=$(find /usr/lib -name libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_lib" ] || { echo "libfaketime not found (package faketime)" >&2; exit 1; }
# The serial category's debug lines say when each text has left the program.
export QT_LOGGING_RULES="quellmark.serial.debug=true"

# start_program <bin> <seconds before 07:30:00 of Monday 2026-12-14, or "" for the
# real clock> [arguments after "1 C:"]. QM_FAKE_REAL=1 preloads libfaketime on the
# real clock (offset 0). Sets $program, $log and $offset (program clock minus real
# clock, whole seconds).
start_program() {
    local bin=$1 before=${2:-}
    shift 2
    runs=$((runs + 1))
    log="$tmp/program.$runs.log"
    if [ -n "$before" ] || [ -n "${QM_FAKE_REAL:-}" ]; then
        offset=0
        [ -n "$before" ] && offset=$(($(date -d '2026-12-14 07:30:00' +%s) - before - $(date +%s)))
        # The library itself, not the faketime wrapper, so that $! is the program.
        LD_PRELOAD="$faketime_lib${extra_preload:+ $extra_preload}" FAKETIME="+${offset}s" FAKETIME_NO_CACHE=1 \
            "$bin" 1 C: "$@" >"$log" 2>&1 &
    else
        offset=0
        "$bin" 1 C: "$@" >"$log" 2>&1 &
    fi
    program=$!
    pids+=("$program")
}
# Waits for the main window on screen; sets $shown_ms (from <started ms>).
wait_shown() {
    local started=$1
    for _ in $(seq 1 1000); do
        xdotool search --onlyvisible --name '^QUELLMARK ' >/dev/null 2>&1 && break
        sleep 0.01
    done
    shown_ms=$(($(now_ms) - started))
}
wait_port_open() {
    for _ in $(seq 1 200); do
        grep -q "opened port 1" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "the program did not open its port ($log)" >&2
    return 1
}
stop_program() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
}

# Waits for the circuit to print a letter after line <mark>; prints the real epoch
# milliseconds of its arrival.
letter_arrival() {
    local mark=$1 letter=$2 line
    for _ in $(seq 1 150); do
        line=$(tail -n +"$((mark + 1))" "$tmp/circuit.log" | grep -m1 -F "  '$letter'  " || true)
        [ -n "$line" ] && { date -d "${line:0:23}" +%s%3N; return 0; }
        sleep 0.1
    done
    echo "no letter '$letter' on the line" >&2
    return 1
}

# Waits for the program's log to say that <text> has left it; prints the epoch
# milliseconds of the program's own clock at that moment.
letter_left() {
    local text=$1 line
    for _ in $(seq 1 100); do
        line=$(grep -m1 -o "written at [0-9-]* [0-9:.]* \"$text\"" "$log" || true)
        [ -n "$line" ] && { date -d "$(cut -d' ' -f3,4 <<<"$line")" +%s%3N; return 0; }
        sleep 0.1
    done
    echo "the program did not log \"$text\" as written ($log)" >&2
    return 1
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
worst() { sort -n | tail -n 1; }

# idle_of <pid>: sets $idle to the CPU ms per minute the process uses over
# $idle_seconds, measured once it has used no CPU worth counting (under 1 ms) for
# 2 s (at most 30 s of waiting): start-up work that runs late on a busy machine (the
# window's first paint, the session bus) costs a few hundred ms and must not count as
# idle.
idle_of() {
    local pid=$1 cpu0 cpu1 wall0 wall1
    cpu0=$(cpu_ns "$pid")
    for _ in $(seq 1 15); do
        sleep 2
        cpu1=$(cpu_ns "$pid")
        [ $((cpu1 - cpu0)) -lt 1000000 ] && break
        cpu0=$cpu1
    done
    cpu0=$(cpu_ns "$pid")
    wall0=$(date +%s%N)
    sleep "$idle_seconds"
    cpu1=$(cpu_ns "$pid")
    wall1=$(date +%s%N)
    idle=$(((cpu1 - cpu0) * 60000 / (wall1 - wall0)))
}

# idle_cpu <bin> <arguments after "1 C:">: the program's idle cost, its port open.
idle_cpu() {
    local bin=$1
    shift
    start_program "$bin" "" "$@"
    wait_port_open
    idle_of "$program"
    note_peak
    stop_program
}

# idle_floor <build> [hidden]: the idle cost of the machine's floor program.
idle_floor() {
    local build=$1 floor
    shift
    "$build/bench/idle_floor" "$@" >"$tmp/floor.log" 2>&1 &
    floor=$!
    pids+=("$floor")
    idle_of "$floor"
    kill "$floor" 2>/dev/null || true
    wait "$floor" 2>/dev/null || true
}

# The name of a lateness mode in the figures.
mode_name() {
    case $1 in
    minute) echo "minute timer" ;;
    tick) echo "800 ms tick alone" ;;
    display) echo "display stopped" ;;
    save) echo "save held" ;;
    busy) echo "cores busy" ;;
    history) echo "long history shown" ;;
    *) echo "$1" ;;
    esac
}
# figure <median|worst> <samples separated by blanks>
figure() { tr ' ' '\n' <<<"$2" | grep . | "$1"; }

sleep_until() { # <epoch ms, real clock>
    local left=$(($1 - $(now_ms)))
    [ "$left" -gt 0 ] && sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
    return 0
}

# click_at <x> <y>: a point given on the main window 609 px wide (96 dpi), at the
# same place of the window as shown.
click_at() {
    local win width
    win=$(xdotool search --onlyvisible --name '^QUELLMARK ' | head -n 1)
    width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    xdotool mousemove --window "$win" $(($1 * width / 609)) $(($2 * width / 609)) click 1
}

# history_month <data folder>: a history month of 100,000 lines a few seconds apart,
# from a week before the dispatch below (07:30 on Monday 2026-12-14) to an hour
# before it, all within the seven days the History tab shows.
history_month() {
    local folder="$1/Orrindale/quellmark/history"
    mkdir -p "$folder"
    awk 'BEGIN {
        print "TIME,TABLE,ROW,ACTION,LETTERS,OUTCOME,DETAIL"
        for (i = 0; i < 100000; i++) {
            t = 7 * 86400 + 7 * 3600 + 40 * 60 + i * 6 # from 2026-12-07 07:40:00
            r = t % 86400
            printf "2026-12-%02d %02d:%02d:%02d.000,buzzer,%d,#####,a,sent,\n", int(t / 86400),
                int(r / 3600), int(r % 3600 / 60), r % 60, i % 120 + 1
        }
    }' >"$folder/2026-12.csv"
}

# lateness_sample <build> <mode>: one dispatch of the buzzer item of 07:30 ("3 SEC",
# letter 'f') under <mode>: "minute" (quiet), "tick" (the 800 ms tick alone), or a
# condition held from $stall_before s before the minute to $stall_after s after it:
# "display" (the X server stopped), "save" (Save clicked while writes into the
# schedule folder wait), "busy" (two busy loops), "history" (the History tab opened
# on a 100,000-line month). The floor sleeps to the same moment beside it and
# writes 'g'. Each program starts 8 s before (15 s with the long history, which it
# may read at start-up), so its start-up (measured on its own below) is over when
# the minute comes, as it is for the program that has been running for days; its
# first dispatch is still a cold one. Adds to left_ms, read_ms, floor_left,
# floor_read and missed of measure().
lateness_sample() {
    local build=$1 mode=$2 bin="$1/src/quellmark" mark before=8 due due_real arrival left
    local floor floor_us floor_arrival busy=() gate="$tmp/drive-stalled"
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT" Alarm 07:30 '3 SEC'
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT" O/C 23:59 OFF
    mark=$(wc -l <"$tmp/circuit.log")
    case $mode in
    tick) QUELLMARK_MINUTE_TIMER=off start_program "$bin" "$before" ;;
    save)
        QT_FONT_DPI=96 extra_preload="$build/bench/libbench_held_write.so" QM_HELD_WRITE_GATE="$gate" \
            QM_HELD_WRITE_DIR="$(realpath "$QUELLMARK_DRIVE_C/QUELMARK")" start_program "$bin" "$before"
        ;;
    history)
        before=15
        QT_FONT_DPI=96 XDG_DATA_HOME="$tmp/history" start_program "$bin" "$before"
        ;;
    *) start_program "$bin" "$before" ;;
    esac
    # 07:30:00.000 on the program's clock, in epoch ms of that clock and of the real one.
    due=$(($(date -d '2026-12-14 07:30:00' +%s) * 1000))
    due_real=$((due - offset * 1000))
    "$build/bench/lateness_floor" "$tmp/line" g "$due_real" >"$tmp/floor.out" 2>&1 &
    floor=$!
    pids+=("$floor")
    if [ "$mode" != minute ] && [ "$mode" != tick ]; then
        wait_port_open
        sleep_until $((due_real - stall_before * 1000))
        case $mode in
        display) kill -STOP "$xvfb" ;;
        save)
            touch "$gate"
            click_at 482 423 # Save
            ;;
        busy)
            for _ in 1 2; do
                sh -c 'while :; do :; done' &
                busy+=($!)
                pids+=($!)
            done
            ;;
        history) click_at 340 97 ;; # the History tab
        esac
        sleep_until $((due_real + stall_after * 1000))
        case $mode in
        display) kill -CONT "$xvfb" ;;
        save) rm -f "$gate" ;;
        busy)
            kill "${busy[@]}"
            wait "${busy[@]}" 2>/dev/null || true
            ;;
        esac
    fi
    if arrival=$(letter_arrival "$mark" f); then
        read_ms[$mode]+="$((arrival - due_real)) "
        left=$(letter_left f) && left_ms[$mode]+="$((left - due)) "
    else
        missed[$mode]=$((${missed[$mode]:-0} + 1))
    fi
    wait "$floor" || true
    floor_us=$(head -n 1 "$tmp/floor.out")
    [[ "$floor_us" =~ ^[0-9]+$ ]] &&
        floor_left[$mode]+="$(awk -v us="$floor_us" -v due="$due_real" 'BEGIN { printf "%.1f", us / 1000 - due }') "
    floor_arrival=$(letter_arrival "$mark" g) && floor_read[$mode]+="$((floor_arrival - due_real)) "
    note_peak
    stop_program
}

measure() {
    local build=$1 out=$2 bin="$1/src/quellmark" i mode mark
    local -A left_ms=() read_ms=() floor_left=() floor_read=() missed=()
    local starts=() started
    peak=0
    : >"$out"

    # Dispatch lateness: the two dispatch modes and the conditions taking turns,
    # sample by sample, so that they share the machine's moods.
    [[ " ${conditions[*]} " == *" history "* ]] && history_month "$tmp/history"
    for i in $(seq 1 "$samples"); do
        for mode in minute tick "${conditions[@]}"; do
            lateness_sample "$build" "$mode"
        done
    done

    # Start-up to the first shown window (real clock).
    for i in $(seq 1 "$samples"); do
        started=$(now_ms)
        start_program "$bin" ""
        wait_shown "$started"
        starts+=("$shown_ms")
        note_peak
        stop_program
    done

    # Idle CPU on the real clock, nothing due for half an hour: normal window, panel
    # mode, hidden; then the normal window under libfaketime's preload for comparison.
    write_idle_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT" Alarm
    write_idle_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT" O/C
    # Rounds taking turns, so that the program and the floor share the machine's
    # moods (a virtual machine's wake-ups cost more when its host is busy); the
    # median of the rounds is given.
    local round idle_faked
    local -A idles=()
    for round in $(seq 1 "$idle_rounds"); do
        idle_floor "$build" && idles[floor]+="$idle "
        idle_floor "$build" hidden && idles[floor_hidden]+="$idle "
        idle_cpu "$bin" && idles[normal]+="$idle "
        idle_cpu "$bin" PANEL && idles[panel]+="$idle "
        idle_cpu "$bin" HIDE && idles[hidden]+="$idle "
    done
    QM_FAKE_REAL=1 idle_cpu "$bin" && idle_faked=$idle

    # CPU during an "ALB" relay sequence (on 2 s, off 1 s, on 2 s, off, 2 s, off: 7 s).
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT" Alarm 23:59 '#####'
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT" O/C 07:30 ALB
    mark=$(wc -l <"$tmp/circuit.log")
    start_program "$bin" 3
    wait_shown "$(now_ms)"
    local before_cpu after_cpu
    before_cpu=$(cpu_ms "$program")
    letter_arrival "$mark" B >/dev/null
    sleep 9
    after_cpu=$(cpu_ms "$program")
    local relay_letters
    relay_letters=$(tail -n +"$((mark + 1))" "$tmp/circuit.log" | grep -c "  '[BC]'  " || true)
    note_peak
    stop_program

    {
        local name
        for mode in minute tick "${conditions[@]}"; do
            name=$(mode_name "$mode")
            echo "lateness, $name, left the program, median ms	$(figure median "${left_ms[$mode]:-}")"
            echo "lateness, $name, left the program, worst ms	$(figure worst "${left_ms[$mode]:-}")"
            echo "lateness, $name, read by the circuit, median ms	$(figure median "${read_ms[$mode]:-}")"
            echo "lateness, $name, read by the circuit, worst ms	$(figure worst "${read_ms[$mode]:-}")"
            echo "lateness, $name, letters missed	${missed[$mode]:-0}"
            echo "lateness floor, $name, left the sleeper, median ms	$(figure median "${floor_left[$mode]:-}")"
            echo "lateness floor, $name, left the sleeper, worst ms	$(figure worst "${floor_left[$mode]:-}")"
            echo "lateness floor, $name, read by the circuit, median ms	$(figure median "${floor_read[$mode]:-}")"
            echo "lateness floor, $name, read by the circuit, worst ms	$(figure worst "${floor_read[$mode]:-}")"
        done
        echo "start-up to shown window, median ms	$(printf '%s\n' "${starts[@]}" | median)"
        echo "start-up to shown window, worst ms	$(printf '%s\n' "${starts[@]}" | worst)"
        local kind
        for kind in normal panel hidden floor floor_hidden; do
            case $kind in
            normal) name="normal window" ;;
            panel) name="panel mode" ;;
            hidden) name="hidden (HIDE)" ;;
            floor) name="floor: a Qt window with only the 800 ms clock label" ;;
            floor_hidden) name="floor, hidden" ;;
            esac
            echo "CPU idle, $name, ms per minute	$(tr ' ' '\n' <<<"${idles[$kind]}" | grep . | median) ($(tr ' ' '\n' <<<"${idles[$kind]}" | grep . | sort -n | paste -sd/))"
        done
        echo "CPU idle, normal window under libfaketime, ms per minute	$idle_faked"
        echo "CPU over an ALB sequence (~10 s), ms	$((after_cpu - before_cpu))"
        echo "relay letters on the line in ALB	$relay_letters"
        echo "peak resident memory, MB	$((peak / 1024))"
    } >>"$out"
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_schedule_files" >>"$out"
}

for i in "${!builds[@]}"; do
    echo "measuring ${builds[i]} ..." >&2
    measure "${builds[i]}" "$tmp/figures.$i"
done

# One row per figure, one column per build.
{
    printf 'figure'
    for b in "${builds[@]}"; do printf '\t%s' "$b"; done
    printf '\n'
    cut -f1 "$tmp/figures.0" | while IFS= read -r figure; do
        printf '%s' "$figure"
        for i in "${!builds[@]}"; do
            printf '\t%s' "$(grep -F -m1 "$figure	" "$tmp/figures.$i" | cut -f2)"
        done
        printf '\n'
    done
} | column -t -s $'\t'
echo "(samples: $samples per dispatch mode and condition; lateness from HH:MM:00.000 on the"
echo " program's clock to the letter leaving the program (its log) and to the circuit reading it"
echo " (its stamp); conditions held from ${stall_before} s before the minute to ${stall_after} s after it;"
echo " the floor is a plain program sleeping to the same moment on the real clock beside each"
echo " sample; timed figures under libfaketime, idle CPU on the real clock without it unless"
echo " labelled, measured over ${idle_seconds} s and given per minute)"

# Lateness side by side: one table per build, one row per dispatch mode or condition.
# pair_of <figures file> <figure>: "median / worst".
pair_of() {
    echo "$(grep -F -m1 "$2, median ms	" "$1" | cut -f2) / $(grep -F -m1 "$2, worst ms	" "$1" | cut -f2)"
}
for i in "${!builds[@]}"; do
    echo
    figures="$tmp/figures.$i"
    {
        printf 'lateness, ms: median / worst (%s)\tleft the program\tread by the circuit\tmissed' "${builds[i]}"
        printf '\tfloor: left the sleeper\tfloor: read by the circuit\n'
        for mode in minute tick "${conditions[@]}"; do
            name=$(mode_name "$mode")
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$([ "$mode" = minute ] && echo "quiet, $name" || echo "$name")" \
                "$(pair_of "$figures" "lateness, $name, left the program")" \
                "$(pair_of "$figures" "lateness, $name, read by the circuit")" \
                "$(grep -F -m1 "lateness, $name, letters missed	" "$figures" | cut -f2)" \
                "$(pair_of "$figures" "lateness floor, $name, left the sleeper")" \
                "$(pair_of "$figures" "lateness floor, $name, read by the circuit")"
        done
    } | column -t -s $'\t'
done
