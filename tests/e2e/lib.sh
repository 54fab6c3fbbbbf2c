# Shared set-up for end-to-end tests of the built program: a private X display
# (Xvfb), a temporary drive folder, and helpers to wait for windows and log lines.
# Sourced by each test script; $QUELLMARK is the program under test.
set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$E2E_TMP"/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 40 "$log"; } >&2
    done
    exit 1
}

start_display() {
    # Xvfb picks a free display itself and writes its number, so test runs that
    # start at the same moment never share one.
    local fifo="$E2E_TMP/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local n
    read -r -t 20 n <"$fifo" || fail "no X display could be started"
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "X display :$n does not answer"
}

# wait_for_window <title regex> [seconds]: prints the window id.
wait_for_window() {
    local pattern=$1 limit=${2:-20} id
    for _ in $(seq 1 $((limit * 5))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# keys_reach <window>: keys typed now go to the window. There is no window manager:
# the program gives the focus to its window itself, and when a box closes the focus
# goes back to the root window, which sends keys to the window under the pointer.
keys_reach() {
    local win=$1 focus root WINDOW=""
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focus" = "$win" ] && return 0
    root=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$root" ] && [ "$focus" = "$((root))" ] || return 1
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    [ "$WINDOW" = "$win" ]
}

# wait_for_focus <window> [seconds]: waits until keys typed reach the window.
wait_for_focus() {
    local win=$1 limit=${2:-20}
    for _ in $(seq 1 $((limit * 5))); do
        keys_reach "$win" && return 0
        sleep 0.2
    done
    return 1
}

# answer_box <log> [key]: presses the key (Return) on the message box on screen, once
# it has the focus, and waits until the program logs the answer. A box's title is
# the day and time ("Monday December 14/2026, 07:30 am").
answer_box() {
    local log=$1 key=${2:-Return} box answered
    answered=$(grep -c "box answered" "$log" 2>/dev/null || true)
    box=$(wait_for_window "^[A-Z][a-z]+day [A-Z][a-z]+ [0-9]+/[0-9]+, " 20) || return 1
    wait_for_focus "$box" 20 || return 1
    xdotool key --clearmodifiers "$key"
    for _ in $(seq 1 100); do
        [ "$(grep -c "box answered" "$log" 2>/dev/null || true)" -gt "$answered" ] && return 0
        sleep 0.2
    done
    return 1
}

# wait_for_log <file> <text> [seconds]
wait_for_log() {
    local file=$1 text=$2 limit=${3:-20}
    for _ in $(seq 1 $((limit * 5))); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

# listen_for_notify <name>: systemd's notification socket played by a listener;
# exports NOTIFY_SOCKET for the programs started after it and sets NOTIFY_LOG, where
# each message arrives as "<epoch seconds> <message>".
listen_for_notify() {
    local name=$1
    NOTIFY_LOG="$E2E_TMP/$name-notify.log"
    : >"$NOTIFY_LOG"
    python3 "$(dirname "${BASH_SOURCE[0]}")/notify_listen.py" "$E2E_TMP/$name.sock" "$NOTIFY_LOG" \
        >"$E2E_TMP/$name.listener" 2>&1 &
    E2E_PIDS+=($!)
    wait_for_log "$E2E_TMP/$name.listener" "ready" 10 || fail "the notification listener did not start"
    export NOTIFY_SOCKET="$E2E_TMP/$name.sock"
}

# wait_for_exit <pid> [seconds]: returns the program's exit code, 124 on time-out.
wait_for_exit() {
    local pid=$1 limit=${2:-20}
    for _ in $(seq 1 $((limit * 5))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            local rc=0
            wait "$pid" || rc=$?
            return "$rc"
        fi
        sleep 0.2
    done
    return 124
}

export QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="quellmark.*=true"
export XDG_RUNTIME_DIR="$E2E_TMP/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The application data folder (the history) and the user's settings are the test's
# own too.
export XDG_DATA_HOME="$E2E_TMP/data"
export XDG_CONFIG_HOME="$E2E_TMP/config"
export QUELLMARK_DRIVE_C="$E2E_TMP/drive_c"
mkdir -p "$QUELLMARK_DRIVE_C/QUELMARK"
# The computer's clock counts as synchronised, whatever this machine's says: a test
# build reads its state from this file (the clock's own test writes other states).
export QUELLMARK_TEST_CLOCK_SYNC="$E2E_TMP/clock-sync"
echo "synchronised=yes" >"$QUELLMARK_TEST_CLOCK_SYNC"
