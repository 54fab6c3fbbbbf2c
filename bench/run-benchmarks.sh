#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one plain table of figures (benchmark
# tooling; POSIX shell, Linux /proc). Never a pass/fail test.
#
#   bench/run-benchmarks.sh                 build and measure build-bench
#   bench/run-benchmarks.sh build-a build-b measure two existing builds side by side
#
# The running program is measured as the operator runs it: under a private Xvfb,
# the serial line on the virtual alarm circuit, the time of day moved with
# libfaketime to a few seconds before a due minute of a Monday. BENCH_SAMPLES sets
# the number of dispatch and start-up samples (default 7), BENCH_IDLE_SECONDS the
# idle measurement (default 20 s, scaled to a minute).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
samples=${BENCH_SAMPLES:-7}
runs=0
idle_seconds=${BENCH_IDLE_SECONDS:-20}

builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
    builds=(build-bench)
    export CCACHE_BASEDIR="$root"
    cmake --preset linux -B build-bench -DQUELLMARK_BUILD_TESTS=OFF -DQUELLMARK_BUILD_BENCH=ON >/dev/null
    cmake --build build-bench -j2 --target quellmark quellmark-circuit bench_schedule_files
fi
for b in "${builds[@]}"; do
    [ -x "$b/src/quellmark" ] && [ -x "$b/bench/bench_schedule_files" ] ||
        { echo "$b: build quellmark, quellmark-circuit and bench_schedule_files first" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${BENCH_KEEP:-}" ] && echo "kept $tmp" >&2 || rm -rf "$tmp"
}
trap cleanup EXIT

# --- surroundings: display, data drive, circuit -------------------------------------
# Xvfb picks a free display itself and names it on descriptor 3; -noreset keeps it
# taking connections while one program ends and the next starts.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
xdpyinfo >/dev/null 2>&1 || { echo "no X display could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QUELLMARK_DRIVE_C="$tmp/drive_c"
mkdir -p "$QUELLMARK_DRIVE_C/QUELMARK"

"${builds[0]}/tools/alarm-circuit/quellmark-circuit" --link "$tmp/line" >"$tmp/circuit.log" &
pids+=($!)
for _ in $(seq 1 50); do [ -e "$tmp/line" ] && break; sleep 0.1; done
export QUELLMARK_COM1="$tmp/line"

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

# Process figures from /proc: CPU milliseconds used so far, peak resident kB.
cpu_ms() {
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
now_ms() { date +%s%3N; }
faketime_lib=$(find /usr/lib -name libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$faketime_lib" ] || { echo "libfaketime not found (package faketime)" >&2; exit 1; }

# Starts the program, the clock <seconds> before 07:30:00 of Monday 2026-12-14 (or
# the real clock when empty). Sets $program and $offset; waits for the main window
# and sets $shown_ms (launch to window on screen).
start_program() {
    local bin=$1 before=${2:-}
    local started
    runs=$((runs + 1))
    started=$(now_ms)
    if [ -n "$before" ]; then
        offset=$(($(date -d '2026-12-14 07:30:00' +%s) - before - $(date +%s)))
        # The library itself, not the faketime wrapper, so that $! is the program.
        LD_PRELOAD="$faketime_lib" FAKETIME="+${offset}s" FAKETIME_NO_CACHE=1 \
            "$bin" 1 C: >"$tmp/program.$runs.log" 2>&1 &
    else
        offset=0
        "$bin" 1 C: >"$tmp/program.$runs.log" 2>&1 &
    fi
    program=$!
    pids+=("$program")
    for _ in $(seq 1 1000); do
        xdotool search --onlyvisible --name '^QUELLMARK ' >/dev/null 2>&1 && break
        sleep 0.01
    done
    shown_ms=$(($(now_ms) - started))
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

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
worst() { sort -n | tail -n 1; }

measure() {
    local build=$1 out=$2 bin="$1/src/quellmark" i mark arrival due late
    local lates=() starts=() peak=0 idle_cpu
    : >"$out"

    # Dispatch lateness: the buzzer item of 07:30 ("3 SEC", letter 'f'), started 4 s before.
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT" Alarm 07:30 '3 SEC'
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT" O/C 23:59 OFF
    for i in $(seq 1 "$samples"); do
        mark=$(wc -l <"$tmp/circuit.log")
        start_program "$bin" 4
        due=$((($(date -d '2026-12-14 07:30:00' +%s) - offset) * 1000))
        arrival=$(letter_arrival "$mark" f)
        lates+=($((arrival - due)))
        peak=$(($(peak_kb "$program") > peak ? $(peak_kb "$program") : peak))
        stop_program
    done

    # Start-up to the first shown window, and CPU while idle (real clock, nothing due).
    for i in $(seq 1 "$samples"); do
        start_program "$bin"
        starts+=("$shown_ms")
        if [ "$i" -eq 1 ]; then
            sleep 2
            local cpu0 cpu1
            cpu0=$(cpu_ms "$program")
            sleep "$idle_seconds"
            cpu1=$(cpu_ms "$program")
            idle_cpu=$(((cpu1 - cpu0) * 60 / idle_seconds))
        fi
        peak=$(($(peak_kb "$program") > peak ? $(peak_kb "$program") : peak))
        stop_program
    done

    # CPU during an "ALB" relay sequence (on 2 s, off 1 s, on 2 s, off, 2 s, off: 7 s).
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT" Alarm 23:59 '#####'
    write_table "$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT" O/C 07:30 ALB
    mark=$(wc -l <"$tmp/circuit.log")
    start_program "$bin" 3
    local before_cpu after_cpu
    before_cpu=$(cpu_ms "$program")
    letter_arrival "$mark" B >/dev/null
    sleep 9
    after_cpu=$(cpu_ms "$program")
    local relay_letters
    relay_letters=$(tail -n +"$((mark + 1))" "$tmp/circuit.log" | grep -c "  '[BC]'  " || true)
    peak=$(($(peak_kb "$program") > peak ? $(peak_kb "$program") : peak))
    stop_program

    {
        echo "dispatch lateness, median ms	$(printf '%s\n' "${lates[@]}" | median)"
        echo "dispatch lateness, worst ms	$(printf '%s\n' "${lates[@]}" | worst)"
        echo "start-up to shown window, median ms	$(printf '%s\n' "${starts[@]}" | median)"
        echo "start-up to shown window, worst ms	$(printf '%s\n' "${starts[@]}" | worst)"
        echo "CPU idle, ms per minute	$idle_cpu"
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
echo "(samples: $samples; lateness from the minute's start to the letter on the line;"
echo " idle CPU measured over ${idle_seconds} s and scaled to one minute)"
