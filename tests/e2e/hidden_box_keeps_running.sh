#!/usr/bin/env bash
# Stealth mode on the virtual circuit: "HW Status", then "Hide Interface & Run"; the
# circuit's reply arrives while the window is hidden and its report box is closed
# with OK. The program must go on running (the buzzer depends on it) until the
# system ends it with a signal.
source "$(dirname "$0")/lib.sh"
start_display
export QT_FONT_DPI=96 # twips to pixels: 15 twips a pixel

link="$E2E_TMP/com1"
"$QUELLMARK_CIRCUIT" --link "$link" >"$E2E_TMP/circuit.log" 2>&1 &
circuit=$!
E2E_PIDS+=("$circuit")
wait_for_log "$E2E_TMP/circuit.log" "circuit ready" 10 || fail "the circuit did not start"
export QUELLMARK_COM1="$link"

log="$E2E_TMP/program.log"
"$QUELLMARK" 1 C: >"$log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1") || fail "no main window"
sleep 0.5

# The circuit is held still, so that its reply comes only after the window is hidden.
# (A stopped circuit would not end at clean-up: it is let go on every way out.)
trap 'kill -CONT "$circuit" 2>/dev/null || true; cleanup' EXIT
kill -STOP "$circuit"
xdotool mousemove --window "$win" 147 363 click 1 # HW Status
sleep 0.3
xdotool mousemove --window "$win" 383 423 click 1 # Hide Interface & Run
hidden=no
for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "^QUELLMARK" >/dev/null 2>&1 || { hidden=yes; break; }
    sleep 0.2
done
kill -CONT "$circuit"
[ "$hidden" = yes ] || fail "the window did not hide"

wait_for_log "$log" "box notice Hardware OK" 20 || fail "no hardware report"
box=$(wait_for_window "[ap]m$" 20) || fail "the report box did not show"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_log "$log" "box answered" 20 || fail "the report box was not closed"

# Ending by itself happens within moments of the box closing; give it ample time.
sleep 2
kill -0 "$pid" 2>/dev/null || {
    rc=0; wait "$pid" || rc=$?
    fail "the program ended by itself when the box closed (exit code $rc)"
}

# A signal from the system still ends it, as Quit does: in order, with exit code 0.
kill -TERM "$pid"
rc=0; wait_for_exit "$pid" 20 || rc=$?
[ "$rc" -eq 0 ] || fail "SIGTERM ended the program with $rc, expected an orderly end (0)"
grep -q "signal 15 received: the program ends" "$log" || fail "the journal does not say SIGTERM ended it"
echo "box closed while hidden: still running; SIGTERM ends it: ok"
