# Helpers for the fault tests, on top of lib.sh: the program under libfaketime, the
# virtual circuit on a linked pseudo-terminal, memory figures, the quit code.
# Test support, POSIX shell only.

FAKETIME_LIB=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1 || true)
[ -n "$FAKETIME_LIB" ] && [ -f "$FAKETIME_LIB" ] || FAKETIME_LIB=$(find /usr/lib -name libfaketime.so.1 2>/dev/null | head -n 1)

# start_faked <FAKETIME spec> <log> <args...>: the program with its clock faked,
# preloaded directly so that $FAKED_PID is the program itself.
start_faked() {
    local spec=$1 log=$2
    shift 2
    [ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="$spec" FAKETIME_DONT_RESET=1 \
        "$QUELLMARK" "$@" >"$log" 2>&1 &
    FAKED_PID=$!
    E2E_PIDS+=("$FAKED_PID")
}

# start_on_clock_file <clock file> <log> <args...>: the program with its clock read
# from <clock file> (libfaketime's "@YYYY-MM-DD HH:MM:SS xN", which a test may
# rewrite to step the clock), preloaded directly so that $FAKED_PID is the program.
start_on_clock_file() {
    local clock=$1 log=$2
    shift 2
    [ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed"
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$QUELLMARK" "$@" >"$log" 2>&1 &
    FAKED_PID=$!
    E2E_PIDS+=("$FAKED_PID")
}

# start_circuit <link> <output>: the virtual circuit, linked at <link>; sets CIRCUIT_PID.
start_circuit() {
    local link=$1 out=$2
    "$QUELLMARK_CIRCUIT" --link "$link" >"$out" 2>&1 &
    CIRCUIT_PID=$!
    E2E_PIDS+=("$CIRCUIT_PID")
    wait_for_log "$out" "circuit ready" 10 || fail "the circuit did not start"
    [ -L "$link" ] || fail "the circuit made no link"
}

# start_fast_day <YYYY-MM-DD HH:MM:SS>: the virtual circuit on port 1, then the
# program on drive C: with its clock from that moment running 30 times as fast.
# Sets link, circuit (the circuit's output), clock (the clock file a test may
# rewrite), log (the program's output), speed and program (its pid).
start_fast_day() {
    link="$E2E_TMP/com1"
    export QUELLMARK_COM1="$link"
    circuit="$E2E_TMP/circuit.log"
    start_circuit "$link" "$circuit"
    speed=30
    clock="$E2E_TMP/faketime"
    echo "@$1 x$speed" >"$clock"
    log="$E2E_TMP/program.log"
    start_on_clock_file "$clock" "$log" 1 C:
    program=$FAKED_PID
}

# vm_kb <pid> <VmRSS|VmHWM|...>: the figure in kB.
vm_kb() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# letters <circuit output>: the letters received, in order, one word.
letters() {
    sed -n "s/^[0-9-]* [0-9:.]*  '\(.\)'  .*/\1/p" "$1" | tr -d '\n'
}

# type_quit_code <window>: the hidden key code that ends the program.
type_quit_code() {
    wait_for_focus "$1" 30 || fail "the window does not have the focus for the quit code"
    xdotool type --delay 80 5655
}
