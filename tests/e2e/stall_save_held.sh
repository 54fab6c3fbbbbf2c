#!/usr/bin/env bash
# The operator clicks Save a few seconds before a due minute while the drive of the
# schedule folder has stopped answering (a network share gone quiet): the save's
# writes into the folder wait until a few seconds after the next due minute
# (libqm-held-write holds them while its gate file exists). Both minutes' letters
# are still on the line within 2 s of their minute, with none missed, and the save
# ends once the drive answers.
source "$(dirname "$0")/stall_lib.sh"
gate="$E2E_TMP/drive-stalled"
stall_start LD_PRELOAD="$QM_HELD_WRITE_LIB" QM_HELD_WRITE_GATE="$gate" \
    QM_HELD_WRITE_DIR="$(realpath "$QUELLMARK_DRIVE_C/QUELMARK")"
stall_pick_minutes
sleep_until "$STALL_FROM_MS"
touch "$gate"
click_at 482 423 # Save
wait_for_log "$STALL_LOG" "held write: in " 10 || fail "Save did not write into the schedule folder"
sleep_until "$STALL_UNTIL_MS"
rm -f "$gate"
stall_check
wait_for_log "$STALL_LOG" "Schedule Saved" 20 || fail "the save did not end once the drive answered"
echo "save held: ok"
