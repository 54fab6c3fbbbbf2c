#!/usr/bin/env bash
# The Debian package: cpack builds it from this build folder, `dpkg -i` installs
# it, the installed quellmark runs from the PATH under Xvfb against the installed
# virtual circuit until the quit code typed on its window ends it with 0, the
# launcher starts it again from a settings file in panel mode, and `dpkg -r`
# removes the package. The package is removed again whatever happens, so the
# machine is left as it was. Skips (77) when not root or without dpkg; also when a
# quellmark package is installed that this test did not install.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
command -v dpkg >/dev/null && command -v cpack >/dev/null ||
    { echo "SKIP: dpkg or cpack not installed"; exit 77; }
[ -n "${QUELLMARK_BUILD_DIR:-}" ] || fail "QUELLMARK_BUILD_DIR not set"

# One package test at a time on this machine, even from several build folders.
exec 9>/var/lock/quellmark-deb-test.lock
flock -w 300 9 || fail "another package test holds the lock"

# A marker says the installed package is this test's own, left by a run that was
# killed before it could clean up; without the marker it belongs to the machine.
marker=/var/lib/quellmark-deb-test.installed
status=$(dpkg-query -W -f='${db:Status-Status}' quellmark 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ] && [ ! -e "$marker" ]; then
    echo "SKIP: a quellmark package is already installed on this machine"
    exit 77
fi
remove_package() {
    if [ -e "$marker" ]; then
        dpkg -r quellmark >>"$E2E_TMP/dpkg.log" 2>&1 || dpkg --purge --force-all quellmark >>"$E2E_TMP/dpkg.log" 2>&1 || true
        rm -f "$marker"
    fi
}
remove_package
trap 'remove_package; cleanup' EXIT

cpack --config "$QUELLMARK_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$E2E_TMP/pkg" \
    >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack failed"
deb=$(ls "$E2E_TMP"/pkg/quellmark_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "package does not depend on $lib: $depends"
done

touch "$marker"
dpkg -i "$deb" >"$E2E_TMP/dpkg.log" 2>&1 || fail "dpkg -i failed"
[ "$(command -v quellmark)" = /usr/bin/quellmark ] || fail "quellmark not on the PATH: $(command -v quellmark)"
[ -f /usr/lib/systemd/user/quellmark.service ] || fail "no user unit installed"
grep -qx 'ExecStart=/usr/bin/quellmark $QUELLMARK_ARGS' /usr/lib/systemd/user/quellmark.service ||
    fail "user unit does not start /usr/bin/quellmark"

start_display
export QT_FONT_DPI=96
drive="$E2E_TMP/drive"
mkdir -p "$drive/QUELMARK"
cp /usr/share/doc/quellmark/examples/QUELMARK/*.DAT "$drive/QUELMARK/"
export QUELLMARK_DRIVE_C="$drive"
link="$E2E_TMP/com1"
quellmark-circuit --link "$link" >"$E2E_TMP/circuit.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || fail "circuit made no link"
export QUELLMARK_COM1="$link"

# quit_by_code <pid> <what>: types the quit code on the main window; it must end 0.
quit_by_code() {
    local pid=$1 what=$2 win rc=0
    win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1" 30) || fail "$what: no main window"
    sleep 1
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool type --delay 80 5655
    wait_for_exit "$pid" 20 || rc=$?
    [ "$rc" -eq 0 ] || fail "$what: quit code ended it with $rc"
}

quellmark 1 C: >"$E2E_TMP/quellmark.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
quit_by_code "$pid" "quellmark from the PATH"

# The launcher with the operator's settings file, as the menu and autostart start it.
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/quellmark"
printf 'QUELLMARK_ARGS="1 C: PANEL"\nQUELLMARK_COM1="%s"\nQUELLMARK_DRIVE_C="%s"\n' "$link" "$drive" \
    >"$XDG_CONFIG_HOME/quellmark/quellmark.conf"
unset QUELLMARK_COM1 QUELLMARK_DRIVE_C
quellmark-launch >"$E2E_TMP/launch.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(wait_for_window "^QUELLMARK  \| Drive=C: \| Port=1" 30) || fail "launcher: no main window"
# Panel mode sends the status query at start-up; the circuit sees it.
wait_for_log "$E2E_TMP/circuit.log" "status query" 10 || fail "launcher: no status query in panel mode"
height=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ -n "$height" ] && [ "$height" -lt 200 ] || fail "launcher: window not in panel mode (height $height)"
quit_by_code "$pid" "quellmark-launch"

dpkg -r quellmark >>"$E2E_TMP/dpkg.log" 2>&1 || fail "dpkg -r failed"
rm -f "$marker"
[ ! -e /usr/bin/quellmark ] || fail "program left behind after dpkg -r"
! dpkg-query -W -f='${Status}' quellmark 2>/dev/null | grep -q "ok installed" || fail "package still installed"
echo "deb package: ok"
