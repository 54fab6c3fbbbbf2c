#!/usr/bin/env bash
# The display server stops answering (a hung display, a remote-desktop session that
# stalls) from a few seconds before a due minute until a few seconds after the next
# one: the program stays stopped at the display the whole time, and both minutes'
# letters are still on the line within 2 s of their minute, with none missed. The
# journal tells the window's minute of silence and its return.
source "$(dirname "$0")/stall_lib.sh"
stall_start
stall_pick_minutes
sleep_until "$STALL_FROM_MS"
STALL_WAKE+=("$STALL_XVFB")
kill -STOP "$STALL_XVFB"
sleep_until "$STALL_UNTIL_MS"
kill -CONT "$STALL_XVFB"
stall_check
kill -0 "$STALL_PID" 2>/dev/null || fail "the program ended"
# The window's thread stood still for over a minute while the dispatch ran on: the
# journal says so, and when it answers again (the program is not restarted for it).
wait_for_log "$STALL_LOG" "the window has not answered for 60 s; the dispatch goes on" 10 ||
    fail "the stopped window is not in the journal"
wait_for_log "$STALL_LOG" "the window answers again, after" 10 ||
    fail "the window's return is not in the journal"
echo "display stopped: ok"
