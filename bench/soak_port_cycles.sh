#!/usr/bin/env bash
# Unplugs and replugs the serial device under the running program, again and again
# (benchmark tooling, run by bench/soak.sh; POSIX shell). The circuit's
# pseudo-terminal goes away (the circuit ended cleanly and killed outright, in
# turn) and comes back at the same path. Each cycle: the minute's letter arrives,
# the device goes, the program reports the loss, the device returns, the program
# reopens the port, and the next minute's letter arrives on the new device. The
# program must never end.
#
# The program's clock runs ten times fast from Monday 07:29:30, with a buzzer item
# in every minute from 07:30 to 09:29, so a cycle takes about 6 s. The figure
# "return to reopen" is in the program's seconds: ten times the real time from the
# new device being ready to the program's "device back" line (polled every 10 ms).
# Prints one line: "port cycles <done> <reopen median s> <reopen worst s> <letters
# not sent>", or FAIL and the reason.
#   SOAK_PORT_CYCLES  cycles (default 100, at most 118)
#   QUELLMARK, QUELLMARK_CIRCUIT  the built program and the virtual circuit
source "$(dirname "$0")/../tests/e2e/lib.sh"
source "$(dirname "$0")/../tests/e2e/fault_lib.sh"
cycles=${SOAK_PORT_CYCLES:-100}
[ "$cycles" -ge 1 ] && [ "$cycles" -le 118 ] || fail "SOAK_PORT_CYCLES must be 1 to 118"
start_display
export QT_LOGGING_RULES="quellmark.serial=true"

drive="$QUELLMARK_DRIVE_C/QUELMARK"
patterns=('#####' '##-##' '#-#-#')
{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    for m in $(seq 0 119); do
        printf '%02d:%02d,%s,1,1,1,1,1,1,1,minute %d\n' $(((450 + m) / 60)) $(((450 + m) % 60)) \
            "${patterns[m % 3]}" "$m"
    done
} >"$drive/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$drive/ALARMAUX.DAT"

link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
log="$E2E_TMP/program.log"
start_circuit "$link" "$E2E_TMP/circuit0.log"
circuit=$CIRCUIT_PID
start_faked "@2026-12-14 07:29:30 x10" "$log" 1 C:
program=$FAKED_PID
wait_for_log "$log" "opened port 1" 20 || fail "the program did not open its port"

count() { grep -c -F -- "$1" "$log" 2>/dev/null || true; }
# a_letter <circuit output>: waits up to 30 s for a buzzer letter on that device.
a_letter() {
    for _ in $(seq 1 300); do
        grep -q "  '[abc]'  " "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
reopens=()
for i in $(seq 1 "$cycles"); do
    out="$E2E_TMP/circuit$((i - 1)).log"
    # The letter of minute i-1 (07:30 + i - 1), or a later one if the machine lagged.
    a_letter "$out" || fail "cycle $i: no letter on the device"
    kill -0 "$program" 2>/dev/null || fail "cycle $i: the program ended"
    if ((i % 2)); then kill -TERM "$circuit"; else kill -KILL "$circuit"; fi
    wait "$circuit" 2>/dev/null || true
    lost=$(count "device lost on port 1")
    for _ in $(seq 1 1000); do
        [ "$lost" -ge "$i" ] && break
        sleep 0.01
        lost=$(count "device lost on port 1")
    done
    [ "$lost" -ge "$i" ] || fail "cycle $i: the loss was not reported"
    start_circuit "$link" "$E2E_TMP/circuit$i.log"
    circuit=$CIRCUIT_PID
    returned=$(date +%s%3N)
    back=0
    for _ in $(seq 1 1000); do
        back=$(count "device back, reopened port 1")
        [ "$back" -ge "$i" ] && break
        sleep 0.01
    done
    [ "$back" -ge "$i" ] || fail "cycle $i: the port was not reopened"
    reopens+=($((($(date +%s%3N) - returned) * 10)))
done
a_letter "$E2E_TMP/circuit$cycles.log" || fail "no letter after the last return"
kill -0 "$program" 2>/dev/null || fail "the program ended"
not_sent=$(count "command not sent")
median=$(printf '%s\n' "${reopens[@]}" | sort -n | awk '{v[NR] = $1} END {printf "%.1f", v[int((NR + 1) / 2)] / 1000}')
worst=$(printf '%s\n' "${reopens[@]}" | sort -n | tail -n 1 | awk '{printf "%.1f", $1 / 1000}')
kill -TERM "$program"
wait "$program" 2>/dev/null || true
echo "port cycles $cycles $median $worst $not_sent"
