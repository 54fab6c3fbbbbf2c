#!/usr/bin/env bash
# `cmake --install` lays Quellmark out in the usual places: both programs and the
# launcher on the PATH folder, a valid menu entry with its icon, the documentation
# with the examples (autostart entry, settings file, demo schedule), and the
# systemd user unit naming the installed program. Without desktop-file-validate
# (package desktop-file-utils, which ./test installs) every other check still runs
# and the test then reports a skip (77) rather than a pass.
source "$(dirname "$0")/lib.sh"
[ -n "${QUELLMARK_BUILD_DIR:-}" ] || fail "QUELLMARK_BUILD_DIR not set"

prefix="$E2E_TMP/prefix"
cmake --install "$QUELLMARK_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed"

for program in quellmark quellmark-circuit quellmark-launch; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done
for file in share/applications/quellmark.desktop \
    share/icons/hicolor/scalable/apps/quellmark.svg \
    share/doc/quellmark/README.md share/doc/quellmark/copyright \
    share/doc/quellmark/examples/quellmark-autostart.desktop \
    share/doc/quellmark/examples/quellmark.conf \
    share/doc/quellmark/examples/QUELMARK/ALARM.DAT \
    share/doc/quellmark/examples/QUELMARK/ALARMAUX.DAT \
    lib/systemd/user/quellmark.service; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
# Nothing starts by itself: no system-wide autostart entry.
[ ! -e "$prefix/etc/xdg/autostart" ] || fail "autostart entry installed as active"

grep -qx "ExecStart=$prefix/bin/quellmark \$QUELLMARK_ARGS" "$prefix/lib/systemd/user/quellmark.service" ||
    fail "unit does not start the installed program: $(grep ExecStart "$prefix/lib/systemd/user/quellmark.service")"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/quellmark.svg" || fail "icon is no SVG"

entries_validated=no
if command -v desktop-file-validate >/dev/null; then
    for entry in share/applications/quellmark.desktop share/doc/quellmark/examples/quellmark-autostart.desktop; do
        out=$(desktop-file-validate "$prefix/$entry" 2>&1) || fail "invalid $entry: $out"
        [ -z "$out" ] || fail "$entry: $out"
    done
    entries_validated=yes
fi

# The settings file is plain KEY="value" lines that the shell and systemd both read.
while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    [[ "$line" =~ ^[A-Z0-9_]+=\"[^\"\$\`]*\"$ ]] || fail "settings line not plain: $line"
done <"$prefix/share/doc/quellmark/examples/quellmark.conf"
if [ "$entries_validated" = no ]; then
    echo "SKIP: desktop-file-validate not installed; the desktop entries were not validated (the rest passed)"
    exit 77
fi
echo "install layout: ok"
