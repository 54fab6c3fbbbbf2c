#!/usr/bin/env bash
# Two busy loops keep both cores of the machine busy from a few seconds before a
# due minute until a few seconds after the next one: both minutes' letters are
# still on the line within 2 s of their minute, with none missed.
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
