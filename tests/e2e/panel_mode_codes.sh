#!/usr/bin/env bash
# Panel mode on the virtual circuit: the window starts as a status strip and asks
# the circuit for its status; the full-height code gives the whole window, and the
# quit code (after another character) closes the port and ends the program.
source "$(dirname "$0")/lib.sh"
start_display
export QT_FONT_DPI=96

"$QUELLMARK_CIRCUIT" --link "$E2E_TMP/com1" >"$E2E_TMP/circuit.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do [ -e "$E2E_TMP/com1" ] && break; sleep 0.1; done
export QUELLMARK_COM1="$E2E_TMP/com1"

"$QUELLMARK" 1 C: PANEL >"$E2E_TMP/program.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1") || fail "no main window"
height() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
sleep 0.5
[ "$(height)" -le 85 ] || fail "panel height is $(height) px"
wait_for_log "$E2E_TMP/circuit.log" "status query" || fail "no status query at start-up"
wait_for_log "$E2E_TMP/program.log" "v03/10/05:OK" || fail "the reply was not read"

# Straight after start-up, without a click.
xdotool type --delay 80 "5566"
sleep 0.5
[ "$(height)" -ge 430 ] || fail "full-height code gave $(height) px"

xdotool type --delay 80 "x5655"
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "quit code ended with $rc"
grep -q "closed port 1" "$E2E_TMP/program.log" || fail "port not closed before the end"
echo "panel mode and key codes: ok"
