#!/usr/bin/env bash
# Panel mode on the virtual circuit: the window starts as a status strip and asks
# the circuit for its status; the full-height code gives the whole window, and the
# quit code (after another character) closes the port and ends the program.
source "$(dirname "$0")/lib.sh"
start_display
export QT_FONT_DPI=96

"$QUELLMARK_CIRCUIT" --link "$E2E_TMP/com1" >"$E2E_TMP/circuit.log" 2>&1 &
E2E_PIDS+=($!)
wait_for_log "$E2E_TMP/circuit.log" "circuit ready" || fail "the circuit did not start"
export QUELLMARK_COM1="$E2E_TMP/com1"

"$QUELLMARK" 1 C: PANEL >"$E2E_TMP/program.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1") || fail "no main window"
height() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
# wait_for_height <-le|-ge> <px>: the window's height reaches the bound.
wait_for_height() {
    for _ in $(seq 1 100); do
        [ "$(height)" "$1" "$2" ] && return 0
        sleep 0.2
    done
    return 1
}
wait_for_height -le 85 || fail "panel height is $(height) px"
wait_for_log "$E2E_TMP/circuit.log" "status query" || fail "no status query at start-up"
wait_for_log "$E2E_TMP/program.log" "v03/10/05:OK" || fail "the reply was not read"
# Still a strip once the reply is shown.
[ "$(height)" -le 85 ] || fail "panel height is $(height) px after the reply"

# Straight after start-up, without a click.
wait_for_focus "$win" || fail "the panel does not have the focus"
xdotool type --delay 80 "5566"
wait_for_height -ge 430 || fail "full-height code gave $(height) px"

xdotool type --delay 80 "x5655"
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "quit code ended with $rc"
grep -q "closed port 1" "$E2E_TMP/program.log" || fail "port not closed before the end"
echo "panel mode and key codes: ok"
