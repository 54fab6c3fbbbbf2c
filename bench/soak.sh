#!/usr/bin/env bash
# Reliability figures on demand, outside ./test (benchmark tooling; POSIX shell).
# Runs the heavy versions of the fault tests and each fuzz target, and prints one
# table: what was done, how often, the figure, and whether it held.
#   - saves killed: the tables' own load-change-save loop killed at random moments,
#     and the running program killed inside its saves (each held step of the buzzer
#     and the aux file's save in turn, and at random moments; Save writes both files
#     before its box, so no box is answered on the way to the aux file's save); after
#     every kill both files load and equal the old or the new schedule
#     (tests/e2e/fault_save_killed.sh)
#   - port cycles: the serial device unplugged and replugged under the running
#     program, which never ends and reopens the port and sends again after each
#     return (bench/soak_port_cycles.sh)
#   - reply flood: 10 MB of replies without "." while a buzzer letter falls due;
#     memory grows by less than 1 MB and the letter goes out on time
#     (tests/e2e/fault_port_flood.sh)
#   - fuzzing: each libFuzzer target for a given time (scripts/run-hardening.sh)
# Counts, set lower for a quick run:
#   SOAK_SAVE_KILLS       kills of the save loop (default 1000)
#   SOAK_PROGRAM_KILLS    kills of the program inside its saves (default 1000; each
#                         takes a program start, about 2 s)
#   SOAK_PORT_CYCLES      unplug and replug cycles (default 100, about 7 s each)
#   SOAK_FLOOD_MB         memory growth allowed, in MB; the flood is ten times it
#                         (default 1: a 10 MB flood)
#   SOAK_FUZZ_SECONDS     time per fuzz target (default 600; two run at a time)
#   SOAK_PARTS            which parts, comma-separated (default saves,port,flood,fuzz)
# Builds what it needs in SOAK_BUILD_DIR (default build, as ./test) and the fuzz
# build of scripts/run-hardening.sh. The logs of each part stay in a folder named
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
save_kills=${SOAK_SAVE_KILLS:-1000}
program_kills=${SOAK_PROGRAM_KILLS:-1000}
port_cycles=${SOAK_PORT_CYCLES:-100}
flood_mb=${SOAK_FLOOD_MB:-1}
fuzz_seconds=${SOAK_FUZZ_SECONDS:-600}
parts=${SOAK_PARTS:-saves,port,flood,fuzz}
build=${SOAK_BUILD_DIR:-build}
logs=$(mktemp -d /tmp/quellmark-soak.XXXXXX)

export CCACHE_BASEDIR="$root"
cmake --preset linux -B "$build" >/dev/null
cmake --build "$build" --target quellmark quellmark-circuit qm-save-probe qm-slow-save >/dev/null
export QUELLMARK="$root/$build/src/quellmark"
export QUELLMARK_CIRCUIT="$root/$build/tools/alarm-circuit/quellmark-circuit"
export QM_SAVE_PROBE="$root/$build/tests/e2e/qm-save-probe"
export QM_SLOW_SAVE_LIB="$root/$build/tests/e2e/libqm-slow-save.so"

rows=()
row() { rows+=("$1	$2	$3	$4"); }
stamp() { date -u +%H:%M:%S; }
has() { case ",$parts," in *,"$1",*) return 0 ;; esac; return 1; }

if has saves; then
    echo "== $(stamp) saves killed: $save_kills in the save loop, $program_kills in the program" >&2
    started=$SECONDS
    if FAULT_SAVE_KILLS=$save_kills FAULT_SAVE_ROUNDS=$program_kills FAULT_SAVE_HOLD_MS=150 \
        bash tests/e2e/fault_save_killed.sh >"$logs/saves.log" 2>&1; then
        verdict=held
    else
        verdict="FAILED (saves.log)"
    fi
    loop=$(grep -m1 '^save loop:' "$logs/saves.log" | sed 's/^save loop: [0-9]* kills, //' || true)
    inside=$(grep -m1 '^program killed while saving:' "$logs/saves.log" |
        sed 's/^program killed while saving: [0-9]* kills, //; s/; files.*//' || true)
    row "kills of the save loop" "$save_kills" "${loop:-see saves.log}" "$verdict"
    row "kills of the program while saving" "$program_kills" "${inside:-see saves.log}" "$verdict"
    echo "   $((SECONDS - started)) s" >&2
fi

if has port; then
    echo "== $(stamp) port cycles: $port_cycles" >&2
    started=$SECONDS
    if SOAK_PORT_CYCLES=$port_cycles bash bench/soak_port_cycles.sh >"$logs/port.log" 2>&1; then
        read -r _ _ done median worst not_sent < <(grep '^port cycles' "$logs/port.log")
        row "unplug and replug the serial device" "$done" \
            "return to reopen median $median s, worst $worst s; letters not sent $not_sent" held
    else
        row "unplug and replug the serial device" "$port_cycles" "$(grep -m1 FAIL "$logs/port.log" || true)" "FAILED (port.log)"
    fi
    echo "   $((SECONDS - started)) s" >&2
fi

if has flood; then
    echo "== $(stamp) reply flood: $((flood_mb * 10)) MB" >&2
    started=$SECONDS
    if FLOOD_GROWTH_MB=$flood_mb bash tests/e2e/fault_port_flood.sh >"$logs/flood.log" 2>&1; then
        verdict=held
    else
        verdict="FAILED (flood.log)"
    fi
    figure=$(grep -m1 '^flood:' "$logs/flood.log" | sed 's/^flood: //' || true)
    row "reply flood without \".\"" "$((flood_mb * 10)) MB" "${figure:-see flood.log}" "$verdict"
    echo "   $((SECONDS - started)) s" >&2
fi

if has fuzz; then
    echo "== $(stamp) fuzzing: $fuzz_seconds s per target" >&2
    started=$SECONDS
    if QUELLMARK_HARDENING=fuzz QUELLMARK_FUZZ_SECONDS=$fuzz_seconds scripts/run-hardening.sh \
        >"$logs/fuzz.log" 2>&1; then
        verdict=held
    else
        verdict="FAILED (fuzz.log)"
    fi
    while read -r name rest; do
        name=${name%:}
        if [[ "$rest" == *"no fault"* ]]; then
            row "fuzz $name" "$fuzz_seconds s" "${rest%, no fault}" held
        else
            row "fuzz $name" "$fuzz_seconds s" "fault: $rest" "FAILED (fuzz.log)"
        fi
    done < <(grep -E '^   fuzz_[a-z_]+: ' "$logs/fuzz.log" || true)
    [ "$verdict" = held ] || grep -qE '^   fuzz_.*FAULT' "$logs/fuzz.log" ||
        row "fuzzing" "$fuzz_seconds s" "did not run" "$verdict"
    echo "   $((SECONDS - started)) s" >&2
fi

{
    printf 'run\tcount\tfigure\tresult\n'
    printf '%s\n' "${rows[@]}"
} | column -t -s $'\t'
echo "(logs in $logs)"
! printf '%s\n' "${rows[@]}" | grep -q FAILED
