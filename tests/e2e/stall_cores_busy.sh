#!/usr/bin/env bash
# Two busy loops keep both cores of the machine busy from a few seconds before a
# due minute until a few seconds after it: the minute's letter is still on the line
# within 2 s of its minute, with none missed. (One minute is enough: the loops hold
# the machine as hard at the first minute as at any later one, and this test runs
# alone.)
STALL_SPAN=1
source "$(dirname "$0")/stall_lib.sh"
stall_start
stall_pick_minutes
sleep_until "$STALL_FROM_MS"
busy=()
for _ in 1 2; do
    sh -c 'while :; do :; done' &
    busy+=($!)
    E2E_PIDS+=($!)
done
sleep_until "$STALL_UNTIL_MS"
kill "${busy[@]}"
stall_check
echo "cores busy: ok"
