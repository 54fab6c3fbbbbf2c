#!/usr/bin/env bash
# The read-only status server on the built program against the virtual circuit,
# buzzer items at 07:30 ("First bell") and 07:50 ("Break bell"). Two runs:
# 1. On a clock that runs at its real pace, set a few seconds before Monday 07:30:
#    - a storm of bad requests (1 MB headers, half-sent requests left open, POSTs,
#      paths with "..", random bytes, more connections than allowed) from before
#      07:30 until after it: the 07:30 letter goes out within 1 s of its minute, and
#      the server answers each request or closes it;
#    - with curl: /health 200 {"status":"ok"}, HEAD, POST 405, ".." 404;
#      /status.json with the version, the next item and the letter's history line;
#      /metrics read by Prometheus's own parser, the letter counted; the page in
#      headless Chromium, the next item's text in its DOM.
# 2. On a clock ten times fast from 07:31 (a minute every 6 s), the circuit asked
#    every minute: its firmware in /status.json; it stops answering: /health 503
#    with circuit_not_answering; it answers again: 200.
# QM_STATUS_SCREENSHOT=<png> also saves Chromium's picture of the page (the README's).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fault_lib.sh"
start_display
export QUELLMARK_HEARTBEAT_MINUTES=1
PY=/usr/bin/python3 # Debian's, with python3-prometheus-client
command -v curl >/dev/null || fail "curl is not installed"
command -v chromium >/dev/null || fail "chromium is not installed"
$PY -c "import prometheus_client" 2>/dev/null || fail "python3-prometheus-client is not installed"

{
    echo "TIME,Alarm,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION"
    echo "07:30,#####,1,1,1,1,1,1,1,First bell"
    echo "07:50,#####,1,1,1,1,1,1,1,Break bell"
} >"$QUELLMARK_DRIVE_C/QUELMARK/ALARM.DAT"
echo "TIME,O/C,Mon,Tue,Wed,Thr,Fri,Sat,Sun,DESCRIPTION" >"$QUELLMARK_DRIVE_C/QUELMARK/ALARMAUX.DAT"

port=$($PY -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export QUELLMARK_STATUS_LISTEN="127.0.0.1:$port"
base="http://127.0.0.1:$port"
link="$E2E_TMP/com1"
export QUELLMARK_COM1="$link"
circuit="$E2E_TMP/circuit.log"
start_circuit "$link" "$circuit"
trap 'kill -CONT "$CIRCUIT_PID" 2>/dev/null || true; cleanup' EXIT

# Run 1: the real pace, 07:30:00 five seconds after the start.
log="$E2E_TMP/program.log"
start_faked "+$(($(date -d '2026-12-14 07:30:00' +%s) - 5 - $(date +%s)))s" "$log" 1 C:
program=$FAKED_PID
wait_for_log "$log" "status server listens on 127.0.0.1:$port" 20 || fail "the server did not start"

# The storm, from now until past the letter's minute.
$PY "$(dirname "$0")/status_storm.py" "$port" 8 >"$E2E_TMP/storm.out" 2>&1 &
storm=$!
wait_for_log "$circuit" "  'a'  " 20 || fail "the 07:30 letter did not go out"
wait "$storm" || fail "the storm left a connection hanging: $(cat "$E2E_TMP/storm.out")"
echo "storm: $(cat "$E2E_TMP/storm.out")"
grep -q "1 MB header -> " "$E2E_TMP/storm.out" && grep -q "half sent -> 408" "$E2E_TMP/storm.out" ||
    fail "the storm did not send its bad requests: $(cat "$E2E_TMP/storm.out")"
written=$(grep -m1 -o 'written at 2026-12-14 07:30:[0-9.]* "a"' "$log" | cut -d' ' -f4) ||
    fail "no letter written in the 07:30 minute"
echo "the 07:30 letter written at $written during the storm"
$PY -c "import sys; sys.exit(0 if float('${written#07:30:}') < 1 else 1)" ||
    fail "the letter was late during the storm: written at $written"

# The endpoints, with a real client.
code() { curl -s -o "$E2E_TMP/body" -w '%{http_code}' "$@"; }
[ "$(code "$base/health")" = 200 ] || fail "/health: $(cat "$E2E_TMP/body")"
grep -q '"status":"ok"' "$E2E_TMP/body" || fail "/health body: $(cat "$E2E_TMP/body")"
curl -sI "$base/health" | grep -q "^HTTP/1.1 200" || fail "HEAD /health"
[ "$(code -X POST -d x "$base/health")" = 405 ] || fail "POST was not refused"
[ "$(code --path-as-is "$base/../../etc/passwd")" = 404 ] || fail "a path with .. was not 404"
[ "$(code "$base/status.json")" = 200 ] || fail "/status.json"
$PY - "$E2E_TMP/body" <<'PYEOF' || fail "/status.json: $(cat "$E2E_TMP/body")"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["version"] == "1.0.24", s["version"]
assert s["clock"]["now"].startswith("2026-12-14T07:"), s["clock"]
assert s["clock"]["synchronised"] == "synchronised", s["clock"]
assert s["port"]["device"].endswith("com1") and s["port"]["open"], s["port"]
nb = s["next"]["buzzer"]
assert (nb["time"], nb["row"], nb["description"]) == ("07:50", 2, "Break bell"), nb
sent = [h for h in s["history"] if h["table"] == "buzzer" and h["outcome"] == "sent"]
assert [h["row"] for h in sent] == [1], s["history"]
PYEOF
curl -s "$base/metrics" >"$E2E_TMP/metrics"
$PY - "$E2E_TMP/metrics" <<'PYEOF' || fail "/metrics: $(cat "$E2E_TMP/metrics")"
import sys
from prometheus_client.parser import text_string_to_metric_families
samples = {(s.name, tuple(sorted(s.labels.items()))): s.value
           for f in text_string_to_metric_families(open(sys.argv[1]).read()) for s in f.samples}
assert samples[("quellmark_letters_total", (("outcome", "sent"), ("table", "buzzer")))] == 1, samples
assert samples[("quellmark_clock_synchronised", ())] == 1
assert samples[("quellmark_engine_tick_age_seconds", ())] < 2
assert 0 <= samples[("quellmark_dispatch_lateness_seconds", (("table", "buzzer"),))] < 10
assert samples[("quellmark_process_start_time_seconds", ())] > 1.7e9
PYEOF
chrome=(chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$E2E_TMP/chromium")
timeout 60 "${chrome[@]}" --dump-dom "$base/" >"$E2E_TMP/dom.html" 2>"$E2E_TMP/chromium.err" ||
    fail "chromium could not load the page: $(tail -5 "$E2E_TMP/chromium.err")"
grep -q "<b>07:50</b>" "$E2E_TMP/dom.html" && grep -q "Break bell" "$E2E_TMP/dom.html" ||
    fail "the page does not show the next item: $(cat "$E2E_TMP/dom.html")"
if [ -n "${QM_STATUS_SCREENSHOT:-}" ]; then
    timeout 60 "${chrome[@]}" --hide-scrollbars --window-size=420,640 \
        --screenshot="$QM_STATUS_SCREENSHOT" "$base/" 2>>"$E2E_TMP/chromium.err" ||
        fail "no screenshot"
fi

kill -TERM "$program"
wait "$program" 2>/dev/null || true

# Run 2: ten times fast, the circuit asked every minute; it stops answering, then
# answers again. The server sees a change of health at once; a poll is let take
# a few seconds all the same.
clock="$E2E_TMP/faketime"
echo "@2026-12-14 07:31:00 x10" >"$clock"
log="$E2E_TMP/program-fast.log"
start_on_clock_file "$clock" "$log" 1 C:
program=$FAKED_PID
health_is() {
    for _ in $(seq 1 15); do
        [ "$(code "$base/health")" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}
wait_for_log "$log" "heartbeat answered" 30 || fail "the circuit was never asked"
# body_has <url> <text>: the answer holds the text within a few seconds.
body_has() {
    for _ in $(seq 1 15); do
        code "$1" >/dev/null && grep -qF -- "$2" "$E2E_TMP/body" && return 0
        sleep 0.2
    done
    return 1
}
body_has "$base/status.json" '"firmware": "v03/10/05:OK"' ||
    fail "no firmware in /status.json: $(cat "$E2E_TMP/body")"
kill -USR1 "$CIRCUIT_PID"
wait_for_log "$log" "circuit not answering" 30 || fail "the circuit's silence was not noticed"
health_is 503 && grep -q '"reasons":\["circuit_not_answering"\]' "$E2E_TMP/body" ||
    fail "/health while the circuit is silent: $(cat "$E2E_TMP/body")"
kill -USR2 "$CIRCUIT_PID"
wait_for_log "$log" "circuit answering again" 30 || fail "the circuit's answer was not noticed"
health_is 200 || fail "/health once the circuit answers: $(cat "$E2E_TMP/body")"

kill -TERM "$program"
wait "$program" 2>/dev/null || true
echo "status server: storm with the letter on time, endpoints, metrics parsed, page in Chromium, 503 and 200 again: ok"
