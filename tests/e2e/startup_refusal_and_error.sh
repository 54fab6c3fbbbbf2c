#!/usr/bin/env bash
# An empty command line shows only the refusal box, and the program ends when the
# box is closed; a port number that does not fit shows the error window, and the
# program ends after Quit.
source "$(dirname "$0")/lib.sh"
start_display

"$QUELLMARK" >"$E2E_TMP/refusal.log" 2>&1 &
pid=$!
wait_for_log "$E2E_TMP/refusal.log" "You Must Put The COMM Port Number" || fail "no refusal box"
box=$(wait_for_window ".") || fail "refusal box not on screen"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null || xdotool key Return
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "refused start ended with $rc"
grep -q "QUELLMARK  | Drive" "$E2E_TMP/refusal.log" && fail "main window appeared"
[ "$(grep -c 'box ' "$E2E_TMP/refusal.log" | head -1)" -ge 1 ] || fail "no box logged"

"$QUELLMARK" 99999 C: >"$E2E_TMP/error.log" 2>&1 &
pid=$!
win=$(wait_for_window "^Application Error$") || fail "no error window"
xdotool windowactivate --sync "$win" key --clearmodifiers Return 2>/dev/null || xdotool key Return
rc=0; wait_for_exit "$pid" || rc=$?
[ "$rc" -eq 1 ] || fail "failed start ended with $rc"
grep -q "Overflow" "$E2E_TMP/error.log" || fail "error not logged"
echo "startup refusal and error: ok"
