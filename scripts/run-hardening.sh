#!/usr/bin/env bash
# The hardening runs that ./test makes after the ordinary tests (test tooling;
# POSIX shell), each configured by its preset in CMakePresets.json, which holds the
# compilers and the sanitizer flags:
#  - sanitizers: the unit and integration tests again, built by gcc with
#    AddressSanitizer and UndefinedBehaviorSanitizer (the end-to-end, fault and
#    spooler tests stay with the ordinary run: they drive the built program under
#    libfaketime's preload, which the sanitizer runtime refuses, or a spooler);
#  - fuzzing: each libFuzzer target (fuzz/, built by clang with QUELLMARK_FUZZ=ON)
#    for a bounded time from its seeds in tests/fuzz-seeds/<target>/.
# Fails on any failing test, crash, hang (10 s per input) or sanitizer report.
#
# QUELLMARK_HARDENING=sanitizers or =fuzz runs one part only.
# QUELLMARK_FUZZ_SECONDS sets each target's time (default 20; bench/soak.sh runs them
# for longer); two targets run at a time. QUELLMARK_ASAN_BUILD_DIR,
# QUELLMARK_FUZZ_BUILD_DIR name the build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

parts=${QUELLMARK_HARDENING:-sanitizers,fuzz}
asan_build=${QUELLMARK_ASAN_BUILD_DIR:-build-asan}
fuzz_build=${QUELLMARK_FUZZ_BUILD_DIR:-build-fuzz}
fuzz_seconds=${QUELLMARK_FUZZ_SECONDS:-20}
fuzz_targets=(fuzz_commandline fuzz_schedule_file fuzz_holiday_file fuzz_reply_handler fuzz_command_letters
    fuzz_status_request)
export CCACHE_BASEDIR="$PWD"

# Any sanitizer report fails the run; a report ends the process with this code.
# Leaks are checked too; the platform libraries' own are known (fuzz/lsan.supp).
export ASAN_OPTIONS="detect_leaks=1:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"

stamp() { date -u +%H:%M:%S; }

run_sanitizers() {
    local started=$SECONDS
    echo "== $(stamp) sanitizers: configure and build ($asan_build, preset sanitizers)"
    cmake --preset sanitizers -B "$asan_build" >/dev/null
    cmake --build "$asan_build" -j2
    local built=$SECONDS
    echo "== $(stamp) sanitizers: tests (not the e2e, fault and spooler tests)"
    ctest --test-dir "$asan_build" --output-on-failure -j2 -LE "e2e|fault" -E spooler
    echo "== sanitizers: build $((built - started)) s, tests $((SECONDS - built)) s"
}

# Runs one target; its log and any crashing input stay in the build folder.
fuzz_one() {
    local target=$1
    local corpus="$fuzz_build/corpus/$target" artifacts="$fuzz_build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    # Replies longer than the reply buffer's limit (4096 characters) must be tried.
    local max_len=4096
    [ "$target" = fuzz_reply_handler ] && max_len=10000
    # New inputs go to the first folder; the seeds stay as they are.
    "$fuzz_build/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "tests/fuzz-seeds/$target" >"$fuzz_build/$target.log" 2>&1
}

run_fuzz() {
    local started=$SECONDS
    echo "== $(stamp) fuzz: configure and build ($fuzz_build, preset fuzz)"
    cmake --preset fuzz -B "$fuzz_build" >/dev/null
    cmake --build "$fuzz_build" -j2 --target "${fuzz_targets[@]}"
    echo "== $(stamp) fuzz: ${fuzz_seconds} s per target, two at a time"
    local failed=0 i j
    for ((i = 0; i < ${#fuzz_targets[@]}; i += 2)); do
        local pids=() names=()
        for ((j = i; j < i + 2 && j < ${#fuzz_targets[@]}; ++j)); do
            fuzz_one "${fuzz_targets[j]}" &
            pids+=($!)
            names+=("${fuzz_targets[j]}")
        done
        for j in "${!pids[@]}"; do
            local name=${names[j]} log="$fuzz_build/${names[j]}.log"
            if wait "${pids[j]}"; then
                echo "   $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
                    grep -o '[0-9]*$') inputs, no fault"
            else
                failed=1
                echo "   $name: FAULT (log $log, input in $fuzz_build/artifacts/$name/)"
                grep -v '^INFO\|^#[0-9]' "$log" | tail -40
            fi
        done
    done
    echo "== fuzz: $((SECONDS - started)) s"
    return $failed
}

case ",$parts," in *,sanitizers,*) run_sanitizers ;; esac
case ",$parts," in *,fuzz,*) run_fuzz ;; esac
echo "== $(stamp) hardening runs passed"
