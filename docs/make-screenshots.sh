#!/usr/bin/env bash
# Makes the README's screenshots from the real program: the main window and panel
# mode, on the demo schedule and the virtual alarm circuit, in a private Xvfb
# display, at a fixed Monday morning (faketime). Needs a build (./run or ./test
# make one), xvfb, xdotool, faketime and imagemagick's `import`. The Calendar tab
# and its week come from the build's calendar-shots (offscreen, no display).
#   docs/make-screenshots.sh [build folder]     writes docs/images/*.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export QUELLMARK="$PWD/$build/src/quellmark"
export QUELLMARK_CIRCUIT="$PWD/$build/tools/alarm-circuit/quellmark-circuit"
out="$PWD/docs/images"
source tests/e2e/lib.sh
start_display
export QT_FONT_DPI=96
export QT_LOGGING_RULES="quellmark.*=false"

cp demo/QUELMARK/*.DAT "$QUELLMARK_DRIVE_C/QUELMARK/"
"$QUELLMARK_CIRCUIT" --link "$E2E_TMP/com1" >"$E2E_TMP/circuit.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do [ -e "$E2E_TMP/com1" ] && break; sleep 0.1; done
export QUELLMARK_COM1="$E2E_TMP/com1"

# shot <file> <command line...>: starts the program, photographs its window, quits.
shot() {
    local file=$1 pid win
    shift
    faketime -f "@${SHOT_TIME:-2026-12-14 08:14:50}" "$QUELLMARK" "$@" >"$E2E_TMP/program.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1" 30) || fail "no main window"
    sleep "${SHOT_WAIT:-3}"
    if [ -n "${SHOT_BEFORE:-}" ]; then
        eval "$SHOT_BEFORE"
        sleep 1
    fi
    import -window "$win" "$out/$file"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool type --delay 80 "x5655"
    wait_for_exit "$pid" 20 || fail "the quit code did not end the program"
    echo "wrote docs/images/$file"
}
shot main-window.png 1 C:
shot panel-mode.png 1 C: PANEL

# The History tab, after the 08:30 buzzer item went out to the virtual circuit.
SHOT_TIME="2026-12-14 08:29:57" SHOT_WAIT=6 \
    SHOT_BEFORE="xdotool mousemove --window \$win ${HISTORY_TAB_X:-340} ${TABS_Y:-97} click 1" \
    shot history-tab.png 1 C:

# The Calendar tab with a day run as a Saturday, and the Week tab on that week; the
# Week tab before Christmas, its larger view, and its printed page from the PDF.
"$build/tests/app/calendar-shots" demo/QUELMARK "$out"
pdftoppm -png -r 60 -singlefile "$out/week-print.pdf" "$out/week-print"
rm -f "$out/week-print.pdf"
echo "wrote docs/images/calendar-tab.png week-run-as.png week-tab.png week-larger.png week-print.png"
